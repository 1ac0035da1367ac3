#pragma once
// The one place where the window opens, replaces or closes a presentation.
// Requests come from the open panel, from files dropped on the window, from
// "Inspect Template" and from the relay's open and close counters; before the
// repair choices of the open presentation are lost it asks "Discard changes?",
// and so does quitting.
//
// The view shows the open panel while showsImporter() is true and the
// question while confirmDiscard() is true, and reports back through
// importerClosed(), request(), discard() and keepEditing().
#include <QObject>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>

namespace Tavolin {

/// The repair choices of the open presentation, as the source needs them: whether
/// any would be lost, and letting them go. The window gives them from the repair
/// model, which lives a layer above the presentation's own pages.
struct UnsavedWork {
    std::function<bool()> isHeld;
    std::function<void()> discard;
};

class PresentationSource : public QObject {
    Q_OBJECT

public:
    static constexpr const char* discardQuestion = "Discard changes?";
    static constexpr const char* discardAction = "Discard";
    static constexpr const char* keepEditingAction = "Keep editing";
    /// The file-name extensions of presentations, lower-case: the open panel offers them and drops are
    /// filtered by them.
    static constexpr std::array<std::string_view, 4> presentationExtensions{"pptx", "pptm", "potx", "potm"};

    PresentationSource(InspectorModel& model, CommandRelay& relay, UnsavedWork unsavedWork, QObject* parent = nullptr);

    bool showsImporter() const { return showsImporter_; }
    bool confirmDiscard() const { return confirmDiscard_; }
    /// The target the question is about: a file to open, or none for "close".
    const std::optional<std::filesystem::path>& nextURL() const { return nextURL_; }

    /// Presents the open panel (the toolbar's "Open Presentation…" and the relay's open requests).
    void showImporter();
    /// The open panel closed, whether a file was chosen or not.
    void importerClosed();

    /// Every open (a file) and close (none) passes here; it asks first while
    /// the repair choices are unsaved.
    void request(std::optional<std::filesystem::path> url);
    /// Carries out the pending request: opens its file, or closes and shows the home page.
    void switchToNextURL();
    /// Quitting (File > Quit, its shortcut, the window's close button) passes here: true when
    /// nothing unsaved would be lost; otherwise it asks first and quitConfirmed() follows "Discard".
    bool mayQuit();
    /// The answers to "Discard changes?".
    void discard();
    void keepEditing();

    /// The first local file of a drop whose lower-cased extension is pptx, pptm, potx or potm.
    static std::optional<std::filesystem::path> presentationIn(const QList<QUrl>& urls);
    /// A drop: requests its presentation and returns true, or refuses it (false) and changes nothing.
    bool drop(const QList<QUrl>& urls);

Q_SIGNALS:
    void showsImporterChanged();
    void confirmDiscardChanged();
    void quitConfirmed();

private:
    void setShowsImporter(bool shows);
    void setConfirmDiscard(bool confirm);

    InspectorModel& model_;
    CommandRelay& relay_;
    UnsavedWork unsavedWork_;
    bool showsImporter_ = false;
    bool confirmDiscard_ = false;
    std::optional<std::filesystem::path> nextURL_;
    bool quitting_ = false;  // the question is about quitting, not nextURL_
};

}  // namespace Tavolin
