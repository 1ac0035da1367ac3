#pragma once
// The template collection: the user's own copies of Office templates and
// themes in one folder of the app's data ("Office Assets" in the Application
// Support folder), the favourites kept beside them in ".favorites.json", the
// page's filter settings and the operations that change the folder.
//
// A headless QObject on the GUI thread. Every setter notifies only when the
// value changes. Reading the folder and the small file operations run on the
// GUI thread; the byte copying of an import and of an export runs on a worker,
// and its result comes back to the GUI thread before any field changes.
// Files are written atomically and moved or copied without replacing anything,
// except an export, which replaces the file the user chose.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Tavolin/AssetLibraryError.hpp>
#include <Tavolin/OfficeAsset.hpp>

namespace Tavolin {

/// What the export panel is asked to show.
struct ExportRequest {
    /// The asset's file name, the panel's suggested name.
    std::string fileName;
    /// The lower-cased extension the chosen file should have.
    std::string extension;
    /// The asset's kind label, to describe that type.
    std::string kind;
};

/// The system calls the collection makes; tests substitute their own.
struct AssetLibraryServices {
    /// Throws when the bytes are not a template or theme of the kind the extension (any case) names.
    std::function<void(const std::vector<std::uint8_t>& bytes, const std::string& extension)> validate;
    /// Moves a file to the user's Trash; throws on failure.
    std::function<void(const std::filesystem::path&)> moveToTrash;
    /// Asks the user where to export, modally; none when cancelled. Absent until the window installs one.
    std::function<std::optional<std::filesystem::path>(const ExportRequest&)> chooseExportDestination;

    /// The Office asset validator and the desktop's Trash; no export panel.
    static AssetLibraryServices system();
};

class AssetLibraryModel : public QObject {
    Q_OBJECT

public:
    static constexpr const char* allCategories = "All";
    static constexpr const char* favoritesFileName = ".favorites.json";
    /// An imported file must be smaller than this (256 MiB).
    static constexpr std::uint64_t importSizeLimit = std::uint64_t{256} * 1024 * 1024;
    /// A favourites file this large is not read.
    static constexpr std::uint64_t favoritesSizeLimit = std::uint64_t{16} * 1024 * 1024;

    static constexpr const char* importFailedMessage =
        "Some files could not be imported. Use valid Office templates or themes smaller than 256 MB.";
    static constexpr const char* importBusyMessage =
        "Another import is still running. Import these files again when it has finished.";
    static constexpr const char* badNameMessage = "Choose a name without slashes, colons, or a leading dot.";
    static constexpr const char* controlCharacterNameMessage = "Choose a name without control characters.";

    /// Without a folder: "Office Assets" in the app's Application Support folder. Touches no file.
    explicit AssetLibraryModel(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);
    AssetLibraryModel(std::optional<std::filesystem::path> folder, AssetLibraryServices services,
                      QObject* parent = nullptr);
    ~AssetLibraryModel() override;

    const std::filesystem::path& folder() const { return folder_; }
    /// Every template and theme of the folder, in listing order.
    const std::vector<OfficeAsset>& items() const { return items_; }
    /// File names (extension included) of the favourite assets.
    const std::set<std::string>& favorites() const { return favorites_; }
    /// True while an import batch runs.
    bool isWorking() const { return isWorking_; }
    /// Cleared only by the page that shows it, never by a later operation.
    const std::optional<std::string>& error() const { return error_; }
    void setError(std::optional<std::string> message);

    /// The page's filters: search text, a kind label or "All", favourites only, newest first.
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    const std::string& category() const { return category_; }
    void setCategory(std::string category);
    bool favoritesOnly() const { return favoritesOnly_; }
    void setFavoritesOnly(bool favoritesOnly);
    bool newestFirst() const { return newestFirst_; }
    void setNewestFirst(bool newestFirst);

    /// The assets that pass the filters, by name (numbers by value, case and
    /// accents ignored) or newest first; visibleItemsChanged says when it may differ.
    std::vector<OfficeAsset> visibleItems() const;

    /// Creates the folder when missing, lists its templates and themes and
    /// reads the favourites; a failure is reported in `error`.
    void reload();

    /// Copies the picked files in as validated templates and themes, one
    /// after another, each under a free name; then reloads and lists the
    /// files that could not be imported in `error`. isWorking is true until
    /// the batch has ended; a call meanwhile is refused with a message.
    void importFiles(const std::vector<std::filesystem::path>& urls);
    /// Copies the asset to the next free name ("Pitch 2.potx"); not a favourite.
    /// Throws AssetLibraryError; the caller reports it and reloads on success.
    void duplicate(const OfficeAsset& asset);
    /// Renames the asset's file to the trimmed name plus its extension,
    /// keeping its favourite mark. Reports bad names and failures in `error`; reloads on success.
    void rename(const OfficeAsset& asset, const std::string& newName);
    /// Marks or unmarks the asset as a favourite and saves the favourites.
    /// Throws AssetLibraryError (the mark stays changed in memory).
    void toggleFavorite(const OfficeAsset& asset);
    /// Moves the asset's file to the Trash and drops its favourite mark.
    /// Throws AssetLibraryError; the caller reports it and reloads on success.
    void moveToTrash(const OfficeAsset& asset);
    /// Asks where to export and writes a copy there on a worker; a failure
    /// is reported in `error`. Exporting onto the asset's own file does nothing.
    void exportCopy(const OfficeAsset& asset);
    /// Rewrites ".favorites.json" whole and atomically. Throws AssetLibraryError.
    void saveFavorites();

    /// The destination a new file of this base name and (lower-case) extension gets.
    std::filesystem::path uniqueDestination(const std::string& base, const std::string& extension) const;

    /// The window installs its save panel here.
    void setExportPanel(std::function<std::optional<std::filesystem::path>(const ExportRequest&)> panel);

Q_SIGNALS:
    void itemsChanged();
    void favoritesChanged();
    void isWorkingChanged();
    void errorChanged();
    void queryChanged();
    void categoryChanged();
    void favoritesOnlyChanged();
    void newestFirstChanged();
    /// Anything visibleItems() reads has changed.
    void visibleItemsChanged();

private:
    struct ImportBatch;

    void requireFolder() const;
    std::filesystem::path memberPath(const OfficeAsset& asset) const;
    void setItems(std::vector<OfficeAsset> items);
    void setFavorites(std::set<std::string> favorites);
    void setWorking(bool working);
    std::vector<OfficeAsset> listAssets() const;
    void readFavorites();
    void moveAsset(const std::filesystem::path& from, const std::filesystem::path& to);
    void importNext();
    void finishImportOf(const std::filesystem::path& source, bool imported);
    void finishImport();

    std::filesystem::path folder_;
    AssetLibraryServices services_;
    std::unique_ptr<ImportBatch> batch_;

    std::vector<OfficeAsset> items_;
    std::set<std::string> favorites_;
    bool isWorking_ = false;
    std::optional<std::string> error_;
    std::string query_;
    std::string category_ = allCategories;
    bool favoritesOnly_ = false;
    bool newestFirst_ = false;
};

}  // namespace Tavolin
