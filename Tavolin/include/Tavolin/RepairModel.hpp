#pragma once
// The repair drafts and the preview and save flow. So far only what the window
// reads and calls exists: of the drafts only the slides to reveal, so the plan
// is empty unless they are set. The repair workflow builds the rest.
#include <QObject>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <Tavolin/TypographyDraft.hpp>

namespace Tavolin {

class RepairModel : public QObject {
    Q_OBJECT

public:
    explicit RepairModel(QObject* parent = nullptr);

    static constexpr const char* savePanelMessage =
        "Tavolin saves the repaired copy here. The original is never changed.";

    const std::string& documentIdentity() const { return documentIdentity_; }
    /// The bulk typography draft; empty until the bulk sheet hands one over.
    const TypographyDraft& typography() const { return typography_; }
    bool isWorking() const { return isWorking_; }
    const std::optional<PresentationModel::RepairPreview>& preview() const { return preview_; }
    const std::set<std::int64_t>& slidesToReveal() const { return slidesToReveal_; }
    /// Where the last repaired copy of the current drafts was saved; absent until one is.
    const std::optional<std::filesystem::path>& savedCopyURL() const { return savedCopyURL_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::optional<std::string>& notice() const { return notice_; }
    void setLastError(std::optional<std::string> message);
    void setNotice(std::optional<std::string> message);
    void setSlidesToReveal(std::set<std::int64_t> slides);
    void setSavedCopyURL(std::optional<std::filesystem::path> url);

    /// A new document identity with no drafts, notice or preview.
    void reset();
    PresentationModel::RepairPlan buildPlan() const;
    /// The drafts give a plan that no saved repaired copy covers: replacing or
    /// closing the presentation now would lose the user's choices.
    bool holdsUnsavedChanges() const;
    /// Descriptions of conflicting drafts; empty when there is none.
    std::vector<std::string> conflicts() const;
    void previewChanges(const std::filesystem::path& url);
    void save(const std::filesystem::path& source, const std::filesystem::path& destination);

    /// "<name> (repaired).<extension>", with "pptx" when the file has none.
    static std::string suggestedCopyName(const std::filesystem::path& url);
    /// The extensions the save panel offers for a suggested name: the name's own when it is a
    /// presentation's, else all four presentation types.
    static std::vector<std::string> saveFileTypes(const std::string& suggestedName);

    /// The sentence the preview and save flows show for a failure: a file changed since the
    /// preview has its own, every other error the app-wide wording of userMessage.
    static std::string failureMessage(const std::exception& error);
    static std::string failureMessage(const std::exception_ptr& error);

Q_SIGNALS:
    void documentIdentityChanged();
    void typographyChanged();
    void isWorkingChanged();
    void previewChanged();
    void lastErrorChanged();
    void noticeChanged();
    void slidesToRevealChanged();
    void savedCopyURLChanged();

private:
    std::string documentIdentity_;
    TypographyDraft typography_;
    bool isWorking_ = false;
    std::optional<PresentationModel::RepairPreview> preview_;
    std::optional<std::string> lastError_;
    std::optional<std::string> notice_;
    std::set<std::int64_t> slidesToReveal_;
    std::optional<std::filesystem::path> savedCopyURL_;
};

}  // namespace Tavolin
