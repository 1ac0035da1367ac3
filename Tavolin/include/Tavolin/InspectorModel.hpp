#pragma once
// The presentation being inspected: opens a file, reads every facet of it off
// the GUI thread, builds the usage lists and the occurrence index, runs the
// audit and keeps it all for the pages. It never writes the file and keeps no
// handle to the package once an open has ended.
//
// Every setter notifies only when the value changes (summary and index notify
// on every write). Overlapping opens: the latest request wins and an older
// open's results are dropped, so the facets always come from one open. The
// audit a change of the expected languages asks for runs off the GUI thread
// too; a newer request supersedes one still running, and its result is stored
// on the GUI thread when it arrives.
//
// An open's results and a close each change most values at once. The model
// announces them one after another, then ends with announcementsEnded, so a
// view that shows several of them can rebuild once (isAnnouncing is true in
// between).
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Platform/Tasks.hpp>
#include <PresentationModel/ThemeAudit.hpp>
#include <Tavolin/AuditSummary.hpp>
#include <Tavolin/FontUsage.hpp>
#include <Tavolin/OccurrenceIndex.hpp>
#include <Tavolin/PresentationReads.hpp>

namespace Tavolin {

/// The engine calls the model makes; tests substitute their own.
struct InspectionServices {
    PresentationReader read;
    std::function<PresentationModel::ThemeAudit(const PresentationModel::PresentationInventory&,
                                                const PresentationModel::PresentationThemes&,
                                                const PresentationModel::AuditInputs&)>
        audit;

    /// The presentation adapter and the audit engine.
    static InspectionServices engine();
};

class InspectorModel : public QObject {
    Q_OBJECT

public:
    /// Places kept per occurrence-index key.
    static constexpr std::size_t occurrencePlaceLimit = 50;

    explicit InspectorModel(QObject* parent = nullptr);
    explicit InspectorModel(InspectionServices services, QObject* parent = nullptr);
    ~InspectorModel() override;

    const std::optional<std::filesystem::path>& url() const { return url_; }
    bool isLoading() const { return isLoading_; }
    /// The file the running open reads; absent while none runs.
    const std::optional<std::filesystem::path>& loadingURL() const { return loadingURL_; }
    /// True from a request for a new audit until its result is stored.
    bool isAuditing() const { return isAuditing_; }
    const std::optional<PresentationModel::PresentationInventory>& inventory() const { return *inventory_; }
    const std::optional<PresentationModel::PresentationThemes>& themes() const { return *themes_; }
    const std::optional<PresentationModel::ThemeAudit>& audit() const { return *audit_; }
    const AuditSummary& summary() const { return summary_; }
    const std::vector<FontUsage>& fonts() const { return fonts_; }
    const OccurrenceIndex& index() const { return index_; }
    const std::vector<LanguageUsage>& languages() const { return languages_; }
    const std::vector<PresentationModel::ExternalLink>& externalLinks() const { return externalLinks_; }
    const std::optional<PresentationModel::PackageWeight>& weight() const { return weight_; }
    const std::vector<PresentationModel::EmbeddedFont>& embeddedFonts() const { return embeddedFonts_; }
    const std::optional<PresentationModel::DocumentProperties>& documentProperties() const {
        return documentProperties_;
    }
    const std::vector<PresentationModel::MasterOutline>& masters() const { return masters_; }
    const std::optional<std::vector<PPTXAdapter::SlideSharingFacts>>& sharingFacts() const { return sharingFacts_; }
    const std::optional<std::vector<std::int64_t>>& hiddenSlides() const { return hiddenSlides_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::set<Themes::LanguageTag>& expectedLanguages() const { return expectedLanguages_; }
    const std::set<Themes::FontName>& installedFonts() const { return installedFonts_; }
    /// True while the model announces a group of changes; announcementsEnded follows the last.
    bool isAnnouncing() const { return announcing_ > 0; }

    /// Cleared by the window's alert.
    void setLastError(std::optional<std::string> message);
    /// Every write reruns the audit, even when the set is unchanged; see recomputeAudit.
    void setExpectedLanguages(std::set<Themes::LanguageTag> languages);

    /// Starts inspecting a file; the outcome is the model's state once
    /// isLoading turns false (facets and url, or lastError).
    void open(const std::filesystem::path& url);
    /// Forgets the inspection (and any open still running).
    void reset();
    /// Audits the stored inventory and themes again and rebuilds the summary. With nothing
    /// inspected the empty audit is stored at once; otherwise the audit runs on a worker, and
    /// isAuditing holds until its result is stored.
    void recomputeAudit();

Q_SIGNALS:
    void urlChanged();
    void isLoadingChanged();
    void isAuditingChanged();
    void loadingURLChanged();
    void inventoryChanged();
    void themesChanged();
    void auditChanged();
    void summaryChanged();
    void fontsChanged();
    void indexChanged();
    void languagesChanged();
    void externalLinksChanged();
    void weightChanged();
    void embeddedFontsChanged();
    void documentPropertiesChanged();
    void mastersChanged();
    void sharingFactsChanged();
    void hiddenSlidesChanged();
    void lastErrorChanged();
    void expectedLanguagesChanged();
    void installedFontsChanged();
    void announcementsEnded();

private:
    class Announcements;
    struct Inspection;
    struct Leftovers;
    struct AuditResult;
    using Signal = void (InspectorModel::*)();
    // The inventory, themes and audit are shared with the audit running on a worker, which
    // reads them while the GUI thread may already have replaced them.
    template <class T>
    using Shared = std::shared_ptr<const std::optional<T>>;

    void cancelRunningOpen();
    void clearInspection();
    void finishOpen(std::uint64_t generation, std::shared_ptr<Inspection> inspection);
    void failOpen(std::uint64_t generation, const std::string& message);
    /// The file being opened, or none; isLoading follows it.
    void setLoading(std::optional<std::filesystem::path> url);
    void cancelRunningAudit();
    void finishAudit(std::uint64_t generation, std::shared_ptr<AuditResult> result);
    /// Stores an audit and its summary and ends isAuditing, announcing that last.
    void storeAudit(Shared<PresentationModel::ThemeAudit> audit, bool changed, AuditSummary summary);
    void clearFacets(std::vector<Signal>& changed);
    void emitAll(const std::vector<Signal>& changed);

    InspectionServices services_;
    std::uint64_t generation_ = 0;
    int announcing_ = 0;
    std::optional<Platform::CancellationToken> running_;
    std::uint64_t auditGeneration_ = 0;
    std::optional<Platform::CancellationToken> runningAudit_;

    std::optional<std::filesystem::path> url_;
    bool isLoading_ = false;
    std::optional<std::filesystem::path> loadingURL_;
    bool isAuditing_ = false;
    Shared<PresentationModel::PresentationInventory> inventory_;
    Shared<PresentationModel::PresentationThemes> themes_;
    Shared<PresentationModel::ThemeAudit> audit_;
    AuditSummary summary_;
    std::vector<FontUsage> fonts_;
    OccurrenceIndex index_;
    std::vector<LanguageUsage> languages_;
    std::vector<PresentationModel::ExternalLink> externalLinks_;
    std::optional<PresentationModel::PackageWeight> weight_;
    std::vector<PresentationModel::EmbeddedFont> embeddedFonts_;
    std::optional<PresentationModel::DocumentProperties> documentProperties_;
    std::vector<PresentationModel::MasterOutline> masters_;
    std::optional<std::vector<PPTXAdapter::SlideSharingFacts>> sharingFacts_;
    std::optional<std::vector<std::int64_t>> hiddenSlides_;
    std::optional<std::string> lastError_;
    std::set<Themes::LanguageTag> expectedLanguages_;
    std::set<Themes::FontName> installedFonts_;
};

}  // namespace Tavolin
