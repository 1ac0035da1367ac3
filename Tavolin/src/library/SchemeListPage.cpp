/*
 * Backs a library page that lists either font schemes or color schemes, a choice made at
 * construction. Rows, the empty text and the offered actions are computed from the model on each
 * call, while the page keeps view state such as the query, the selection, the open editor and the
 * rename in progress. Signals of the model and the relay are passed on as the page's own change
 * signals. Commands such as duplicate and delete go to the model, and the page learns of new rows
 * through the model's list signal. A creation request stays in the relay until it names this page
 * and the model is connected.
 */
#include <Tavolin/library/SchemeListPage.hpp>

#include <Tavolin/ChangeNotification.hpp>

#include <Platform/Text.hpp>

#include <algorithm>

namespace Tavolin {

namespace {

using Path = std::filesystem::path;

/// One side of the summary: the Latin face, then the Japanese one, those present.
std::string summaryOf(const Themes::ThemeFontSet& set) {
    std::vector<std::string> names;
    if (set.latin) names.push_back(set.latin->rawValue);
    if (const auto japanese = set.supplemental.find(Themes::ScriptTag("Jpan")); japanese != set.supplemental.end())
        names.push_back(japanese->second.rawValue);
    std::string joined;
    // The separator depends on whether joined holds text yet, so a single face stands alone and a
    // set with neither face gives an empty string.
    for (const auto& name : names) joined += (joined.empty() ? "" : " / ") + name;
    return joined;
}

SchemeRow rowOf(const Themes::StoredScheme<Themes::ThemeFontScheme>& stored) {
    return {stored.fileURL, stored.displayName, fontSummary(stored.value), {}};
}

SchemeRow rowOf(const Themes::StoredScheme<Themes::ThemeColorScheme>& stored) {
    std::vector<DisplayColor> swatches;
    // One swatch per slot, in the order of allThemeColorSlots, so a swatch's position tells its
    // slot.
    for (const auto slot : Themes::allThemeColorSlots) swatches.push_back(displayColor(stored.value[slot]));
    return {stored.fileURL, stored.displayName, {}, std::move(swatches)};
}

// The result points into the vector passed in, so it must not be kept past a change to that
// vector. Null means that no scheme has this file.
template <class Stored>
const Stored* find(const std::vector<Stored>& schemes, const Path& file) {
    const auto found =
        std::find_if(schemes.begin(), schemes.end(), [&file](const Stored& stored) { return stored.fileURL == file; });
    return found == schemes.end() ? nullptr : &*found;
}

}  // namespace

// The two sides are joined by a katakana middle dot: Latin faces A for major and B for minor give
// "A ・ B". The dot stays even when one side is empty.
std::string fontSummary(const Themes::ThemeFontScheme& scheme) {
    return summaryOf(scheme.major) + " \u30FB " + summaryOf(scheme.minor);
}

SchemeListPage::SchemeListPage(Kind kind, LibraryModel& model, CommandRelay& relay, SchemeListServices services,
                               QObject* parent)
    : QObject(parent),
      kind_(kind),
      model_(model),
      relay_(relay),
      services_(std::move(services)),
      wasConnected_(model.isConnected()) {
    // Only the list signal of the page's own kind is followed, so a change to the other list does
    // not refresh this page. The actions follow the list as well as the rows do, because the
    // selected scheme may have left it.
    auto listed = kind == Kind::fonts ? &LibraryModel::fontSchemesChanged : &LibraryModel::colorSchemesChanged;
    connect(&model, listed, this, &SchemeListPage::rowsChanged);
    connect(&model, listed, this, &SchemeListPage::actionsChanged);
    connect(&model, &LibraryModel::unreadableChanged, this, &SchemeListPage::unreadableChanged);
    connect(&model, &LibraryModel::hasUnpropagatedChangesChanged, this, &SchemeListPage::hasUnpropagatedChangesChanged);
    connect(&model, &LibraryModel::libraryChanged, this, &SchemeListPage::followConnection);
    connect(&relay, &CommandRelay::creationIDChanged, this, &SchemeListPage::consumeCreationRequest);
}

std::string SchemeListPage::navigationTitle() const {
    return std::string(title(page()));
}

const LibraryViews::PageHeader& SchemeListPage::header() const {
    return kind_ == Kind::fonts ? LibraryViews::fontsHeader : LibraryViews::colorsHeader;
}

std::string SchemeListPage::newSchemeTitle() const {
    return kind_ == Kind::fonts ? "New Font Scheme" : "New Color Scheme";
}

SidebarSelection SchemeListPage::page() const {
    return kind_ == Kind::fonts ? SidebarSelection::libraryFonts : SidebarSelection::libraryColors;
}

// Only a change of the connection's truth runs the observer; a second folder is no news to the page.
void SchemeListPage::followConnection() {
    if (model_.isConnected() == wasConnected_) return;
    // The new state is recorded before the signals go out, so a slot that leads back here finds no
    // change and returns.
    wasConnected_ = model_.isConnected();
    Q_EMIT connectionChanged();
    Q_EMIT actionsChanged();
    // Picks up a request that arrived while the model was disconnected. After a disconnection the
    // call returns without touching the request.
    consumeCreationRequest();
}

void SchemeListPage::setQuery(std::string query) {
    if (assignIfChanged(query_, std::move(query))) {
        Q_EMIT queryChanged();
        // The query filters visibleRows, so a new query means new rows too.
        Q_EMIT rowsChanged();
    }
}

// Tells two kinds of emptiness apart. A folder without schemes of this kind is reported first,
// whatever the query; otherwise the search is blamed, and an empty string means there are rows to
// show.
std::string SchemeListPage::emptyText() const {
    const bool none = kind_ == Kind::fonts ? model_.fontSchemes().empty() : model_.colorSchemes().empty();
    if (none)
        return kind_ == Kind::fonts ? "No font schemes in this folder yet." : "No color schemes in this folder yet.";
    return visibleRows().empty() ? "No schemes match the search." : "";
}

std::vector<SchemeRow> SchemeListPage::visibleRows() const {
    std::vector<SchemeRow> rows;
    // A generic lambda, because the two lists hold different types; rowOf is picked by overload.
    // An empty query skips the match and lets every scheme through, and the model's order is kept.
    auto collect = [&](const auto& schemes) {
        for (const auto& stored : schemes)
            if (query_.empty() || Platform::localizedStandardContains(stored.displayName, query_))
                rows.push_back(rowOf(stored));
    };
    if (kind_ == Kind::fonts)
        collect(model_.fontSchemes());
    else
        collect(model_.colorSchemes());
    return rows;
}

void SchemeListPage::setSelection(std::optional<Path> selection) {
    if (assignIfChanged(selection_, std::move(selection))) {
        Q_EMIT selectionChanged();
        // workspaceActions depends on the selection, so its listeners must hear of the change too.
        Q_EMIT actionsChanged();
    }
}

bool SchemeListPage::hasScheme(const Path& file) const {
    return kind_ == Kind::fonts ? find(model_.fontSchemes(), file) != nullptr
                                : find(model_.colorSchemes(), file) != nullptr;
}

// The selection is not cleared when its scheme leaves the list, so it is checked against the model
// each time instead of being trusted to exist.
bool SchemeListPage::hasSelectedScheme() const {
    return selection_ && hasScheme(*selection_);
}

// The variant holds a font or a color editor mode; visit asks whichever is there for its id. No
// open editor gives nullopt.
std::optional<std::string> SchemeListPage::editorID() const {
    if (!editorMode_) return std::nullopt;
    return std::visit([](const auto& mode) { return mode.id(); }, *editorMode_);
}

// Emits without comparing old and new, so setting an equal mode still notifies.
void SchemeListPage::setEditorMode(std::optional<EditorMode> mode) {
    editorMode_ = std::move(mode);
    Q_EMIT editorModeChanged();
}

void SchemeListPage::createScheme() {
    if (kind_ == Kind::fonts)
        setEditorMode(FontSchemeEditor::Mode::create());
    else
        setEditorMode(ColorSchemeEditor::Mode::create());
}

// The file is looked up again here. If it is no longer listed, nothing happens and an editor
// already open stays as it is.
void SchemeListPage::editScheme(const Path& file) {
    if (kind_ == Kind::fonts) {
        if (const auto* stored = find(model_.fontSchemes(), file)) setEditorMode(FontSchemeEditor::Mode::edit(*stored));
    } else if (const auto* stored = find(model_.colorSchemes(), file)) {
        setEditorMode(ColorSchemeEditor::Mode::edit(*stored));
    }
}

void SchemeListPage::editorClosed() {
    // The check keeps a second close from emitting another change.
    if (editorMode_) setEditorMode(std::nullopt);
}

void SchemeListPage::setRenaming(std::optional<Renaming> renaming) {
    renaming_ = std::move(renaming);
    Q_EMIT renamingChanged();
}

// Stores the text without a signal. It is what renameScheme later hands to the model.
void SchemeListPage::setNewName(std::string name) {
    newName_ = std::move(name);
}

void SchemeListPage::beginRename(const Path& file) {
    std::optional<std::string> displayName;
    // Copies the name out of whichever list applies, since the two lists have different element
    // types. An unknown file leaves displayName unset, and no rename starts.
    auto look = [&](const auto& schemes) {
        if (const auto* stored = find(schemes, file)) displayName = stored->displayName;
    };
    if (kind_ == Kind::fonts)
        look(model_.fontSchemes());
    else
        look(model_.colorSchemes());
    if (!displayName) return;
    // Set before renamingChanged goes out, so a listener that reacts to the signal finds the old
    // name as the starting text.
    newName_ = *displayName;
    setRenaming(Renaming{file, *displayName});
}

// Uses the file remembered by beginRename, not the current selection. The rename stays open
// afterwards; renameClosed is what ends it.
void SchemeListPage::renameScheme() {
    if (renaming_) model_.rename(renaming_->fileURL, newName_);
}

void SchemeListPage::renameClosed() {
    if (renaming_) setRenaming(std::nullopt);
}

void SchemeListPage::duplicateScheme(const Path& file) {
    model_.duplicate(file);
}

void SchemeListPage::deleteScheme(const Path& file) {
    model_.deleteScheme(file);
}

void SchemeListPage::revealScheme(const Path& file) {
    // The reveal service is optional; without one the command does nothing.
    if (services_.reveal) services_.reveal(file);
}

void SchemeListPage::setShowsImporter(bool shows) {
    setNotifying(this, &SchemeListPage::showsImporterChanged, showsImporter_, shows);
}

void SchemeListPage::showImporter() {
    setShowsImporter(true);
}

void SchemeListPage::importerClosed() {
    setShowsImporter(false);
}

// Linux grants no per-file access, so the chosen file is read as it is.
void SchemeListPage::importFile(const Path& file) {
    model_.importScheme(file, kind_);
}

void SchemeListPage::consumeCreationRequest() {
    // A request for another page, or one that comes while disconnected, is left in the relay
    // untouched for later.
    if (relay_.creationTarget() != page() || !model_.isConnected()) return;
    // Cleared before the editor opens, so the same request cannot be consumed twice, even if
    // clearing it leads back here.
    relay_.setCreationTarget(std::nullopt);
    createScheme();
}

// Offers nothing for a file that is not listed. The callbacks hold their own copy of the path but
// a plain pointer to the page, so they must not be run after the page is gone.
std::optional<LibraryViews::SchemeRowActions> SchemeListPage::rowActions(const Path& file) {
    if (!hasScheme(file)) return std::nullopt;
    return LibraryViews::SchemeRowActions{
        .onEdit = [this, file] { editScheme(file); },
        .onRename = [this, file] { beginRename(file); },
        .onDuplicate = [this, file] { duplicateScheme(file); },
        .onReveal = [this, file] { revealScheme(file); },
        .onDelete = [this, file] { deleteScheme(file); },
    };
}

WorkspaceActions SchemeListPage::workspaceActions() {
    WorkspaceActions actions;
    // Importing needs only a connection; the actions below need a selected scheme that is still
    // listed.
    if (isConnected()) actions.importFiles = [this] { showImporter(); };
    // hasSelectedScheme comes first because it also proves that selection_ holds a value before it
    // is dereferenced.
    if (const auto row = hasSelectedScheme() ? rowActions(*selection_) : std::nullopt) {
        actions.edit = row->onEdit;
        actions.duplicate = row->onDuplicate;
        actions.rename = row->onRename;
        actions.deleteItem = row->onDelete;
        actions.reveal = row->onReveal;
    }
    return actions;
}

}  // namespace Tavolin
