#pragma once
// The main window's logic, kept apart from its widgets: which sidebar rows and
// page show, the document bar and status line, the window's reactions to a
// newly inspected file and to preview and save requests, and its five alerts.
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/presentation/PresentationSource.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/StudioModel.hpp>

namespace Tavolin {

struct SidebarSection {
    /// Empty for the lone "Home" row.
    std::string title;
    std::vector<SidebarSelection> rows;
    /// The collapsible group inside the section ("Office Library"), starting collapsed.
    std::string groupTitle;
    std::vector<SidebarSelection> groupRows;
};

struct Alert {
    std::string title;
    std::string message;
    /// Position in the window's alert order, from 0.
    int order = 0;
    /// News of something done (an install), not of a failure.
    bool isInformation = false;
};

class ContentView : public QObject {
    Q_OBJECT

public:
    static constexpr const char* windowTitle = "Tavolin";
    static constexpr int defaultWidth = 1180;
    static constexpr int defaultHeight = 800;
    /// Library error, install outcome, open error, repair error, designs file error.
    static constexpr int alertCount = 5;

    ContentView(LibraryModel& library, InspectorModel& inspector, RepairModel& repair, StudioModel& studio,
                CommandRelay& relay, QObject* parent = nullptr);

    /// Where every open and close of a presentation passes.
    PresentationSource& source() { return source_; }

    /// Asks where to save a repaired copy; absent when the user cancels.
    std::function<std::optional<std::filesystem::path>(const std::string& suggestedName)> chooseDestination;

    bool presentationOpen() const { return inspector_.inventory().has_value(); }
    std::vector<SidebarSection> sidebar() const;
    /// The row to highlight; absent for a selection without a row.
    std::optional<SidebarSelection> highlightedRow() const;
    /// The page shown: the selection, or home when there is none.
    SidebarSelection page() const;
    /// Called when a page appears: the structure page turns the Repair view to its structure page.
    void pageAppeared(SidebarSelection page);
    bool showsDocumentBar() const;
    /// The inspected file's name, verbatim.
    std::string documentBarTitle() const;
    /// The sidebar status line: what is being opened while an open runs, that the audit is being
    /// rerun while it is, else whether a presentation is open.
    std::string statusText() const;
    std::string statusSymbol() const;
    /// The status line's symbol while the app works.
    static constexpr const char* busySymbol = "hourglass";
    /// While an open runs the window shows it is busy, and Escape or Close cancels the open.
    bool isOpening() const { return inspector_.isLoading(); }
    /// An open or a rerun of the audit is running: the window shows it is busy.
    bool isBusy() const { return isOpening() || inspector_.isAuditing(); }
    /// "Close Presentation" is offered while a presentation is open; a first open still
    /// running has nothing to close, and Escape gives it up.
    bool canClose() const { return presentationOpen(); }

    /// The bulk sheet starts from the repair draft, from the font it was opened for when there is one.
    TypographyDraft bulkSheetDraft() const;

    /// The alert at one position of the alert order, absent while its message is.
    std::optional<Alert> alert(int order) const;
    /// The first message to show, in alert order.
    std::optional<Alert> currentAlert() const;
    /// Clears the message of one alert, only if it is still there.
    void dismissAlert(int order);

    void documentChanged();
    void runPreview();
    void runSave();

    static constexpr const char* nothingToReplaceNotice = "Choose something to replace first.";
    static constexpr const char* previewFirstNotice = "Showed the preview first. Check it, then save again.";

Q_SIGNALS:
    void alertsChanged();

private:
    bool refuseRequest();
    void followRepairPage();

    LibraryModel& library_;
    InspectorModel& inspector_;
    RepairModel& repair_;
    StudioModel& studio_;
    CommandRelay& relay_;
    PresentationSource source_;
};

}  // namespace Tavolin
