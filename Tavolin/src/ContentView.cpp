/*
 * Joins the library, inspector, repair and studio models with the command relay into what the main
 * window shows. Sidebar, page, status and alerts are computed from the models at each call, so
 * signals only tell the window to ask again. A change of document resets the editor and the repair
 * work, and preview and save requests from the relay are checked before they reach the repair
 * model. The models are held by reference and must outlive this object.
 */
#include <Tavolin/ContentView.hpp>

namespace Tavolin {

ContentView::ContentView(LibraryModel& library, InspectorModel& inspector, RepairModel& repair, StudioModel& studio,
                         CommandRelay& relay, QObject* parent)
    : QObject(parent),
      library_(library),
      inspector_(inspector),
      repair_(repair),
      studio_(studio),
      relay_(relay),
      source_(inspector, relay,
              UnsavedWork{.isHeld = [&repair] { return repair.holdsUnsavedChanges(); },
                          .discard = [&repair] { repair.reset(); }}) {
    connect(&inspector_, &InspectorModel::urlChanged, this, &ContentView::documentChanged);
    connect(&relay_, &CommandRelay::previewRequestsChanged, this, &ContentView::runPreview);
    connect(&relay_, &CommandRelay::saveRequestsChanged, this, &ContentView::runSave);
    connect(&relay_, &CommandRelay::repairPageChanged, this, &ContentView::followRepairPage);
    // One loop can serve both signals because they have the same member function type.
    for (auto signal : {&LibraryModel::lastErrorChanged, &LibraryModel::infoMessageChanged})
        connect(&library_, signal, this, &ContentView::alertsChanged);
    connect(&inspector_, &InspectorModel::lastErrorChanged, this, &ContentView::alertsChanged);
    connect(&repair_, &RepairModel::lastErrorChanged, this, &ContentView::alertsChanged);
    connect(&studio_, &StudioModel::lastErrorChanged, this, &ContentView::alertsChanged);
}

std::vector<SidebarSection> ContentView::sidebar() const {
    using enum SidebarSelection;
    std::vector<SidebarSection> sections;
    if (presentationOpen())
        sections.push_back(
            {"Presentation",
             {presentationOverview, presentationFonts, presentationStructure, presentationFile, presentationRepair},
             {},
             {}});
    else
        sections.push_back({"", {home}, {}, {}});
    sections.push_back({"Library", {studioThemes, assets}, "Office Library", {libraryFonts, libraryColors}});
    return sections;
}

std::optional<SidebarSelection> ContentView::highlightedRow() const {
    // Returns the selection only if the sidebar has a row for it now. A presentation page selected
    // while no presentation is open highlights nothing, although page() still returns it.
    const auto selection = relay_.selection();
    if (!selection) return std::nullopt;
    for (const auto& section : sidebar()) {
        for (const auto& rows : {section.rows, section.groupRows})
            for (auto row : rows)
                if (row == *selection) return row;
    }
    return std::nullopt;
}

SidebarSelection ContentView::page() const {
    return relay_.selection().value_or(SidebarSelection::home);
}

void ContentView::pageAppeared(SidebarSelection page) {
    // Both this page and the repair page follow the relay's repair page, so opening the structure
    // row has to set it back to structure.
    if (page == SidebarSelection::presentationStructure) relay_.setRepairPage(RepairPage::structure);
}

// The "Slides & Themes" row stands for the structure page alone. Once the repair view moves on
// (a preview goes to "Review & Save"), the highlight moves to the repair row, so that the
// "Slides & Themes" row is a row to click again, and brings the structure page back.
void ContentView::followRepairPage() {
    if (relay_.selection() == SidebarSelection::presentationStructure && relay_.repairPage() != RepairPage::structure)
        relay_.setSelection(SidebarSelection::presentationRepair);
}

bool ContentView::showsDocumentBar() const {
    const auto selection = relay_.selection();
    return presentationOpen() && selection && isPresentationPage(*selection);
}

std::string ContentView::documentBarTitle() const {
    return inspector_.url() ? inspector_.url()->filename().string() : std::string();
}

std::string ContentView::statusText() const {
    // Opening a file comes before checking one, and both come before the resting texts, so the
    // line names the work in progress even while a presentation is open.
    if (const auto& opening = inspector_.loadingURL())
        return "Opening \u201C" + opening->filename().string() + "\u201D\u2026";
    if (inspector_.isAuditing()) return "Checking the presentation\u2026";
    return presentationOpen() ? "Presentation open" : "Ready when you are";
}

std::string ContentView::statusSymbol() const {
    if (isBusy()) return busySymbol;
    return presentationOpen() ? "doc.fill" : "sparkles";
}

std::optional<Alert> ContentView::alert(int order) const {
    if (order < 0 || order >= alertCount) return std::nullopt;
    // Messages and titles are matched by position, and dismissAlert uses the same numbers. A new
    // source must be added to both arrays, to that switch and to alertCount.
    const std::optional<std::string>* messages[] = {&library_.lastError(), &library_.infoMessage(),
                                                    &inspector_.lastError(), &repair_.lastError(),
                                                    &studio_.lastError()};
    const char* titles[] = {"Something went wrong", "Install to Office Library",
                            "This presentation could not be opened", "The repair could not be completed", "My Themes"};
    if (!*messages[order]) return std::nullopt;
    // The last field is true for the library's information message alone and tells it apart from
    // the errors.
    return Alert{titles[order], **messages[order], order, messages[order] == &library_.infoMessage()};
}

std::optional<Alert> ContentView::currentAlert() const {
    // The lowest number wins. With a library error at 0 and a repair error at 3, the library error
    // shows first and the repair error once that is dismissed.
    for (int order = 0; order < alertCount; ++order)
        if (auto shown = alert(order)) return shown;
    return std::nullopt;
}

void ContentView::dismissAlert(int order) {
    // The case numbers are the positions in the arrays of alert(). Other numbers are ignored, just
    // as alert() returns nothing for them.
    switch (order) {
        case 0:
            if (library_.lastError()) library_.setLastError(std::nullopt);
            break;
        case 1:
            if (library_.infoMessage()) library_.setInfoMessage(std::nullopt);
            break;
        case 2:
            if (inspector_.lastError()) inspector_.setLastError(std::nullopt);
            break;
        case 3:
            if (repair_.lastError()) repair_.setLastError(std::nullopt);
            break;
        case 4:
            if (studio_.lastError()) studio_.setLastError(std::nullopt);
            break;
        default:
            break;
    }
}

void ContentView::documentChanged() {
    relay_.setDocumentOpen(presentationOpen());
    relay_.setEditor(std::nullopt);
    // Repair work belongs to the presentation that was open before. It is reset before the
    // selection changes, so the slots of that signal do not meet the old plan.
    repair_.reset();
    if (presentationOpen()) relay_.setSelection(SidebarSelection::presentationOverview);
}

// The four reasons a request cannot run share one notice.
bool ContentView::refuseRequest() {
    // False guarantees that the inspector has a URL, which runPreview and runSave then
    // dereference. After true the notice is set and the caller must stop.
    const bool refused =
        !inspector_.url() || repair_.buildPlan().isEmpty() || !repair_.conflicts().empty() || repair_.isWorking();
    if (refused) repair_.setNotice(nothingToReplaceNotice);
    return refused;
}

TypographyDraft ContentView::bulkSheetDraft() const {
    // The source font is put into a copy, so the repair model's own typography stays as it is.
    TypographyDraft draft = repair_.typography();
    if (relay_.sourceFont())
        draft.source = PresentationModel::FontDestination::named(Themes::FontName(*relay_.sourceFont()));
    return draft;
}

void ContentView::runPreview() {
    // The repair row is selected before the request can be refused, so the notice belongs to the
    // page in view. It also means followRepairPage has nothing to move when the review page is
    // set.
    relay_.setSelection(SidebarSelection::presentationRepair);
    if (refuseRequest()) return;
    relay_.setRepairPage(RepairPage::review);
    repair_.previewChanges(*inspector_.url());
}

void ContentView::runSave() {
    relay_.setSelection(SidebarSelection::presentationRepair);
    if (refuseRequest()) return;
    // A preview without changes leaves nothing to write, so the request ends before a destination
    // is asked for.
    if (repair_.preview() && repair_.preview()->changesNothing()) return;
    // Saving needs a preview first. This request is turned into one, and the user has to ask to
    // save again. The notice is set after runPreview, which may set another one itself.
    if (!repair_.preview()) {
        runPreview();
        repair_.setNotice(previewFirstNotice);
        return;
    }
    relay_.setRepairPage(RepairPage::review);
    const auto source = *inspector_.url();
    // Without a chooser, or when it returns no path, destination is empty and nothing is saved.
    const auto destination =
        chooseDestination ? chooseDestination(RepairModel::suggestedCopyName(source)) : std::nullopt;
    if (destination) repair_.save(source, *destination);
}

}  // namespace Tavolin
