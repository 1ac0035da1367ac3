#pragma once
// The "Theme Fonts" and "Theme Colors" pages as logic: one page model for
// both, told apart by the kind of scheme they list. The page holds its view
// state (search text, selected file, the editor sheet's mode, the scheme being
// renamed and the rename field, whether the importer is up), derives its rows
// from the library model, and starts every change as one library operation
// it does not wait for; each failure reaches the user as the model's
// lastError. The view draws this state and reports the user's input back.
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/LibraryModel.hpp>
#include <Tavolin/WorkspaceActions.hpp>
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Tavolin/library/FontSchemeEditor.hpp>
#include <Tavolin/library/LibraryViews.hpp>
#include <Tavolin/library/SchemeSupport.hpp>

namespace Tavolin {

/// The headings' Latin and Japanese faces, " ・ ", then the body's: "Arial / 游ゴシック ・ Georgia".
std::string fontSummary(const Themes::ThemeFontScheme& scheme);

/// What the page asks of the rest of the app; tests substitute their own.
struct SchemeListServices {
    /// Shows a file selected in the desktop's file manager.
    std::function<void(const std::filesystem::path&)> reveal;
};

/// One row of the list.
struct SchemeRow {
    std::filesystem::path fileURL;
    std::string displayName;
    /// Font rows: the summary line; empty for colour rows.
    std::string summary;
    /// Colour rows: the twelve slots' colours in slot order; empty for font rows.
    std::vector<DisplayColor> swatches;
};

class SchemeListPage : public QObject {
    Q_OBJECT

public:
    using Kind = Themes::ThemeLibrary::SchemeKind;
    using EditorMode = std::variant<FontSchemeEditor::Mode, ColorSchemeEditor::Mode>;

    /// The scheme whose rename alert is up.
    struct Renaming {
        std::filesystem::path fileURL;
        std::string displayName;
    };

    static constexpr const char* searchPrompt = "Search schemes";
    static constexpr const char* editTitle = "Edit\u2026";
    static constexpr const char* deleteTitle = "Delete";

    SchemeListPage(Kind kind, LibraryModel& model, CommandRelay& relay, SchemeListServices services,
                   QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    LibraryModel& model() { return model_; }
    const SchemeListServices& services() const { return services_; }
    /// "Theme Fonts" or "Theme Colors".
    std::string navigationTitle() const;
    const LibraryViews::PageHeader& header() const;
    /// "New Font Scheme" or "New Color Scheme".
    std::string newSchemeTitle() const;
    /// The page the New menu addresses to this page.
    SidebarSelection page() const;
    bool isConnected() const { return model_.isConnected(); }

    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    /// The schemes whose display name contains the search text (case and accents ignored), in the model's order.
    std::vector<SchemeRow> visibleRows() const;
    /// What the list says while it shows no row: that the folder holds no scheme of the kind, or that
    /// none matches the search; empty while it shows rows.
    std::string emptyText() const;

    const std::optional<std::filesystem::path>& selection() const { return selection_; }
    void setSelection(std::optional<std::filesystem::path> selection);
    /// Whether the selected file is among the listed schemes (searched or not).
    bool hasSelectedScheme() const;
    /// Whether a listed scheme lives at this location.
    bool hasScheme(const std::filesystem::path& file) const;

    /// The sheet shown; none while no sheet is up.
    const std::optional<EditorMode>& editorMode() const { return editorMode_; }
    /// The sheet's identity: "create", or the edited file's path.
    std::optional<std::string> editorID() const;
    /// "New Font Scheme" / "New Color Scheme": the editor on a new scheme.
    void createScheme();
    /// "Edit…", the row menu's edit and a double click: the editor on that file, if it is listed.
    void editScheme(const std::filesystem::path& file);
    /// The sheet closed (Cancel, or a Save that stored).
    void editorClosed();

    const std::optional<Renaming>& renaming() const { return renaming_; }
    const std::string& newName() const { return newName_; }
    void setNewName(std::string name);
    /// Opens the rename alert with the field holding the display name.
    void beginRename(const std::filesystem::path& file);
    /// The alert's "Rename": renames to the field's text as it is (the store judges it).
    void renameScheme();
    /// The alert closed by either button.
    void renameClosed();

    void duplicateScheme(const std::filesystem::path& file);
    /// Deletes at once, without asking: the store keeps a backup and moves the file to the Trash.
    void deleteScheme(const std::filesystem::path& file);
    void revealScheme(const std::filesystem::path& file);

    bool showsImporter() const { return showsImporter_; }
    /// "Import…" of the More menu and of the Library menu.
    void showImporter();
    void importerClosed();
    /// Copies a chosen scheme file into the page's folder.
    void importFile(const std::filesystem::path& file);

    /// Takes a New menu request addressed to this page once the library is connected.
    void consumeCreationRequest();

    /// The row menu of a file; none for a location no listed scheme has.
    std::optional<LibraryViews::SchemeRowActions> rowActions(const std::filesystem::path& file);
    /// What the Library menu acts on now.
    WorkspaceActions workspaceActions();

Q_SIGNALS:
    void connectionChanged();
    void rowsChanged();
    void unreadableChanged();
    void queryChanged();
    void selectionChanged();
    void editorModeChanged();
    void renamingChanged();
    void showsImporterChanged();
    void hasUnpropagatedChangesChanged();
    /// What the toolbar and the menus act on may have changed.
    void actionsChanged();

private:
    void followConnection();
    void setEditorMode(std::optional<EditorMode> mode);
    void setRenaming(std::optional<Renaming> renaming);
    void setShowsImporter(bool shows);

    Kind kind_;
    LibraryModel& model_;
    CommandRelay& relay_;
    SchemeListServices services_;
    bool wasConnected_;
    std::string query_;
    std::optional<std::filesystem::path> selection_;
    std::optional<EditorMode> editorMode_;
    std::optional<Renaming> renaming_;
    std::string newName_;
    bool showsImporter_ = false;
};

}  // namespace Tavolin
