#pragma once
// The "My Themes" page without its widgets: the search, the selected row, the
// design shown in the editor sheet, the row captions, the commands of the
// toolbar, context menu and menus, and the New Theme request from the menus.
// Deleting asks nothing: Undo brings the design back.
#include <QObject>

#include <optional>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/StudioModel.hpp>
#include <Tavolin/WorkspaceActions.hpp>

class QUndoStack;

namespace Tavolin {

class StudioPage : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "My Themes";
    static constexpr const char* searchPrompt = "Search themes";
    static constexpr const char* emptyTitle = "No Themes Yet";
    static constexpr const char* emptyDescription =
        "Create a brand theme that pairs a font scheme with a color scheme.";
    static constexpr const char* createAction = "Create Theme";
    static constexpr const char* headerTitle = "Your brand, in good company.";
    static constexpr const char* headerSubtitle = "Pair a font scheme with a palette, then reuse the combination.";
    static constexpr const char* symbol = "paintpalette";
    static constexpr const char* newAction = "New Theme";
    static constexpr const char* editAction = "Edit\u2026";
    static constexpr const char* duplicateAction = "Duplicate";
    static constexpr const char* installAction = "Install to Office Library";
    static constexpr const char* deleteAction = "Delete";

    /// `undoStack` is the window's; none means changes are made without undo steps.
    StudioPage(StudioModel& studio, LibraryModel& library, CommandRelay& relay, QUndoStack* undoStack,
               QObject* parent = nullptr);

    StudioModel& studio() const { return studio_; }
    LibraryModel& library() const { return library_; }

    /// No designs at all (whatever the search): the page shows only its empty state.
    bool showsEmptyState() const { return studio_.designs().empty(); }

    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    /// The designs whose name contains the query, ignoring case and accents, in stored order.
    std::vector<Themes::ThemeDesign> filteredDesigns() const;

    const std::optional<Themes::ThemeID>& selection() const { return selection_; }
    void setSelection(std::optional<Themes::ThemeID> selection);
    /// The selected design while the list still holds it.
    std::optional<Themes::ThemeDesign> selectedDesign() const;
    std::optional<Themes::ThemeDesign> design(const Themes::ThemeID& id) const;

    /// The design in the editor sheet; the sheet is open exactly while there is one.
    const std::optional<Themes::ThemeDesign>& editing() const { return editing_; }
    void setEditing(std::optional<Themes::ThemeDesign> design);

    /// The heading fonts of a row: the Latin face and the "Jpan" face, those present, joined by " / ".
    static std::string fontSummary(const Themes::ThemeDesign& design);

    bool canInstall() const { return library_.isConnected(); }

    /// The commands; those naming an identifier do nothing once it names no design.
    void createDesign();
    void edit(const Themes::ThemeID& id);
    void duplicate(const Themes::ThemeID& id);
    void deleteDesign(const Themes::ThemeID& id);
    void install(const Themes::ThemeID& id);
    /// The editor's Save: stores the design, appended when new, in place when edited.
    void saveEdited(const Themes::ThemeDesign& design);

    /// What the menus offer while the page is shown, for the design selected now.
    WorkspaceActions workspaceActions();
    /// Opens the editor on a new design when the menus' New Theme addressed this page.
    void takeCreationRequest();

Q_SIGNALS:
    void queryChanged();
    void selectionChanged();
    void editingChanged();
    /// The designs, or whether the library is connected, changed.
    void contentChanged();

private:
    StudioModel& studio_;
    LibraryModel& library_;
    CommandRelay& relay_;
    QUndoStack* undoStack_;
    std::string query_;
    std::optional<Themes::ThemeID> selection_;
    std::optional<Themes::ThemeDesign> editing_;
};

}  // namespace Tavolin
