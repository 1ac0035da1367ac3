#pragma once
// The "Templates & Themes" page as logic: its view state (the selected file,
// the open picker, the files awaiting the import review, the asset of the
// rename dialog and of the Trash confirmation), what it derives from the
// collection (the content shown, the selected asset, the count) and every
// action of its buttons, context menu, dialogs and published menu actions.
// The view draws this state and reports the user's answers back.
#include <QObject>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Tavolin/AssetLibraryModel.hpp>
#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/WorkspaceActions.hpp>

namespace Tavolin {

/// What the page asks of the rest of the app; tests substitute their own.
struct AssetLibraryPageServices {
    /// Shows the file selected in the desktop's file manager.
    std::function<void(const std::filesystem::path&)> reveal;
    /// Opens a template in the inspector, through the window's one way of opening files.
    std::function<void(const std::filesystem::path&)> inspect;
};

class AssetLibraryPage : public QObject {
    Q_OBJECT

public:
    /// What the page shows below its filter bar.
    enum class Content {
        empty,      // the collection holds nothing: "A place for your best work"
        noResults,  // nothing passes the search and filters: "Reset Filters"
        list,       // the list and the detail side
    };

    static constexpr const char* title = "Templates & Themes";
    static constexpr const char* heading = "Keep a good starting point.";
    static constexpr const char* subheading =
        "Your own collection. Import copies, organize them, and export whenever you need them.";
    static constexpr const char* importTitle = "Import\u2026";
    static constexpr const char* searchPrompt = "Search your collection";
    static constexpr const char* emptyTitle = "A place for your best work";
    static constexpr const char* emptyDescription =
        "Add PowerPoint, Word, or Excel templates and Office themes. Originals stay where they are.";
    static constexpr const char* emptyAction = "Import Templates & Themes\u2026";
    static constexpr const char* resetFiltersTitle = "Reset Filters";
    static constexpr const char* noSelectionTitle = "Select a template or theme";
    static constexpr const char* storedIn = "Stored in Tavolin";
    static constexpr const char* errorTitle = "Library could not complete the operation";

    static constexpr const char* reviewTitle = "Import copies to Tavolin";
    static constexpr const char* reviewMessage = "Original files stay unchanged. Office menus are not modified.";
    static constexpr const char* reviewConfirm = "Import Copies";
    static constexpr const char* renameTitle = "Rename";
    static constexpr const char* renameField = "Name";
    static constexpr const char* trashTitle = "Move library copy to Trash?";
    static constexpr const char* trashConfirm = "Move to Trash";
    static constexpr const char* trashMessage =
        "The imported original stays unchanged. You can restore this copy from Trash.";

    /// The kind filter's rows; each selects its own label.
    static constexpr std::array<const char*, 5> categories{"All", "PowerPoint", "Word", "Excel", "Office Theme"};
    /// The sort picker's rows: "Name" is false, "Recently Modified" true.
    static constexpr std::array<const char*, 2> sortOrders{"Name", "Recently Modified"};
    /// What the file picker offers, in this order.
    static constexpr std::array<std::string_view, 7> importExtensions{"potx", "potm", "dotx", "dotm",
                                                                      "xltx", "xltm", "thmx"};
    static constexpr const char* exportTitle = "Export Copy\u2026";
    static constexpr const char* duplicateTitle = "Duplicate";
    static constexpr const char* revealTitle = "Show in File Manager";  // as the Library menu names it
    static constexpr const char* deleteTitle = "Delete";
    static constexpr const char* inspectTitle = "Inspect Template";

    AssetLibraryPage(AssetLibraryModel& model, CommandRelay& relay, AssetLibraryPageServices services,
                     QObject* parent = nullptr);

    AssetLibraryModel& model() { return model_; }

    const std::optional<std::filesystem::path>& selection() const { return selection_; }
    void setSelection(std::optional<std::filesystem::path> selection);
    /// The selected asset while it passes the search and filters.
    std::optional<OfficeAsset> selectedItem() const;

    Content content() const;
    /// "3 items": the number of visible assets.
    std::string countText() const;

    bool showsImporter() const { return showsImporter_; }
    /// The header's "Import…", the empty page's button and the Library menu's "Import…".
    void openPicker();
    /// The picker closed with these files (in its order); the review opens when there are any.
    void pickerFinished(std::vector<std::filesystem::path> urls);
    /// The picker closed, whatever was picked.
    void pickerClosed();
    /// The picker failed: its description goes to the page's alert.
    void pickerFailed(const std::string& description);
    /// The File menu's "Import Templates & Themes…": a request addressed to this page opens the picker.
    void takeCreationRequest();

    /// The search text, kind and favourites filter go back to showing everything; the sort stays.
    void resetFilters();

    const std::vector<std::filesystem::path>& pending() const { return pending_; }
    bool showsReview() const { return showsReview_; }
    /// The review's "Cancel": nothing is imported.
    void cancelImport();
    /// The review's "Import Copies": the review closes, then the copying starts.
    void confirmImport();
    /// The review closed some other way: the files stay pending, never imported.
    void reviewClosed();

    /// The asset of the open "Rename" dialog and the text of its field.
    const std::optional<OfficeAsset>& renamed() const { return renamed_; }
    const std::string& newName() const { return newName_; }
    void setNewName(std::string name);
    void commitRename();
    void renameClosed();

    /// The asset of the open "Move library copy to Trash?" confirmation.
    const std::optional<OfficeAsset>& deleting() const { return deleting_; }
    void confirmTrash();
    void trashClosed();

    /// The first asset of the whole collection whose file is one of these, for the context menu.
    std::optional<OfficeAsset> contextMenuAsset(const std::vector<std::filesystem::path>& urls) const;

    // The shared actions of the buttons, the context menu, the detail pane and the menus.
    void exportAsset(const OfficeAsset& asset);
    void duplicate(const OfficeAsset& asset);
    /// Opens "Rename" with the name field holding the file name without extension.
    void rename(const OfficeAsset& asset);
    void reveal(const OfficeAsset& asset);
    /// Opens the Trash confirmation; nothing moves until it is confirmed.
    void deleteAsset(const OfficeAsset& asset);
    void toggleFavorite(const OfficeAsset& asset);
    /// "Inspect Template": the inspector opens the collection's own file.
    void inspect(const OfficeAsset& asset);

    /// What the Library and File menus act on now, for the selected asset.
    WorkspaceActions workspaceActions();

    /// The error alert's message (empty if it vanished) and its closing.
    std::string errorMessage() const { return model_.error().value_or(""); }
    void dismissError();

Q_SIGNALS:
    void selectionChanged();
    void showsImporterChanged();
    void reviewChanged();
    void renamedChanged();
    void deletingChanged();
    /// Whatever the menus act on may have changed.
    void actionsChanged();

private:
    void setShowsImporter(bool shows);
    void setShowsReview(bool shows);
    void setRenamed(std::optional<OfficeAsset> asset);
    void setDeleting(std::optional<OfficeAsset> asset);
    void report(const std::exception& failure);

    AssetLibraryModel& model_;
    CommandRelay& relay_;
    AssetLibraryPageServices services_;
    std::optional<std::filesystem::path> selection_;
    bool showsImporter_ = false;
    std::vector<std::filesystem::path> pending_;
    bool showsReview_ = false;
    std::optional<OfficeAsset> renamed_;
    std::string newName_;
    std::optional<OfficeAsset> deleting_;
};

}  // namespace Tavolin
