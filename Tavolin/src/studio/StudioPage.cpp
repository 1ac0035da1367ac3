/*
 * Controls the list of theme designs: its filter, its selection, the design open for editing and
 * the commands on a single design. Designs are addressed by id and looked up in the studio model
 * when needed, so an id whose design has gone finds nothing. Saving, duplicating and deleting pass
 * the shared undo stack to the studio model, while installing goes to the library. New designs are
 * requested either directly or through the command relay, and both ways end in `createDesign`.
 */
#include <Tavolin/studio/StudioPage.hpp>

#include <Platform/Text.hpp>
#include <Tavolin/ChangeNotification.hpp>
#include <Tavolin/SidebarSelection.hpp>

#include <algorithm>

namespace Tavolin {

using Themes::ThemeDesign;
using Themes::ThemeID;

StudioPage::StudioPage(StudioModel& studio, LibraryModel& library, CommandRelay& relay, QUndoStack* undoStack,
                       QObject* parent)
    : QObject(parent), studio_(studio), library_(library), relay_(relay), undoStack_(undoStack) {
    // Changes in the designs or the library are merged into `contentChanged`, so a view has one
    // signal to follow for them.
    connect(&studio_, &StudioModel::designsChanged, this, &StudioPage::contentChanged);
    connect(&library_, &LibraryModel::libraryChanged, this, &StudioPage::contentChanged);
    connect(&library_, &LibraryModel::hasUnpropagatedChangesChanged, this, &StudioPage::contentChanged);
    connect(&relay_, &CommandRelay::creationIDChanged, this, &StudioPage::takeCreationRequest);
}

void StudioPage::setQuery(std::string query) {
    setNotifying(this, &StudioPage::queryChanged, query_, std::move(query));
}

std::vector<ThemeDesign> StudioPage::filteredDesigns() const {
    // An empty query shows the studio's whole list. Otherwise matches keep the studio's order.
    if (query_.empty()) return studio_.designs();
    std::vector<ThemeDesign> shown;
    std::ranges::copy_if(studio_.designs(), std::back_inserter(shown), [this](const ThemeDesign& design) {
        return Platform::localizedStandardContains(design.name, query_);
    });
    return shown;
}

void StudioPage::setSelection(std::optional<ThemeID> selection) {
    setNotifying(this, &StudioPage::selectionChanged, selection_, std::move(selection));
}

// Returns a copy, so the result stays usable after the studio's list changes.
std::optional<ThemeDesign> StudioPage::design(const ThemeID& id) const {
    const auto& designs = studio_.designs();
    const auto found = std::ranges::find_if(designs, [&](const ThemeDesign& design) { return design.id == id; });
    if (found == designs.end()) return std::nullopt;
    return *found;
}

// The selection may name a design that has since been deleted; that gives no design, the same as
// no selection.
std::optional<ThemeDesign> StudioPage::selectedDesign() const {
    return selection_ ? design(*selection_) : std::nullopt;
}

void StudioPage::setEditing(std::optional<ThemeDesign> design) {
    // A new sheet is a new request even for an equal design, so this always tells.
    editing_ = std::move(design);
    Q_EMIT editingChanged();
}

// Describes the heading fonts only, Latin first and then the Japanese one, as in "Arial / MS
// Gothic". A missing face leaves out its separator too, and with neither the text is empty.
std::string StudioPage::fontSummary(const ThemeDesign& design) {
    const auto& headings = design.fonts.major;
    std::vector<std::string> faces;
    if (headings.latin) faces.push_back(headings.latin->rawValue);
    const auto japanese = headings.supplemental.find(Themes::ScriptTag("Jpan"));
    if (japanese != headings.supplemental.end()) faces.push_back(japanese->second.rawValue);
    std::string summary;
    for (const auto& face : faces) summary += (summary.empty() ? "" : " / ") + face;
    return summary;
}

void StudioPage::createDesign() {
    setEditing(studio_.makeNewDesign());
}

void StudioPage::edit(const ThemeID& id) {
    // An unknown id opens no sheet and leaves the current one as it is.
    if (auto found = design(id)) setEditing(std::move(found));
}

void StudioPage::duplicate(const ThemeID& id) {
    studio_.duplicate(id, undoStack_);
}

void StudioPage::deleteDesign(const ThemeID& id) {
    if (design(id)) studio_.deleteDesign(id, undoStack_);
}

// The library model tells the outcome itself, through its messages.
void StudioPage::install(const ThemeID& id) {
    if (auto found = design(id)) library_.install(*found);
}

void StudioPage::saveEdited(const ThemeDesign& design) {
    studio_.save(design, undoStack_);
}

WorkspaceActions StudioPage::workspaceActions() {
    WorkspaceActions actions;
    const auto selected = selectedDesign();
    if (!selected) return actions;
    // The actions capture the id and not the design, so a later call works on the design as it is
    // then.
    const ThemeID id = selected->id;
    actions.edit = [this, id] { edit(id); };
    actions.duplicate = [this, id] { duplicate(id); };
    actions.deleteItem = [this, id] { deleteDesign(id); };
    // Decided when the actions are built, so they have to be asked for again once `canInstall`
    // changes.
    if (canInstall()) actions.install = [this, id] { install(id); };
    return actions;
}

void StudioPage::takeCreationRequest() {
    // Requests meant for other pages are left in the relay untouched.
    if (relay_.creationTarget() != SidebarSelection::studioThemes) return;
    // Cleared before the design is made, so the same request is not served twice.
    relay_.setCreationTarget(std::nullopt);
    createDesign();
}

}  // namespace Tavolin
