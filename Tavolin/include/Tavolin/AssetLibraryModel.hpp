#pragma once
// The collection of imported Office templates and themes. So far it makes
// sure its folder exists, lists the files in it and reads the favourites; the
// template collection pages build the rest.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tavolin {

/// One file of the collection folder.
struct OfficeAsset {
    std::filesystem::path url;
    /// 0 when the file system reports none.
    std::int64_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const OfficeAsset&) const = default;
};

class AssetLibraryModel : public QObject {
    Q_OBJECT

public:
    static constexpr const char* allCategories = "All";
    static constexpr const char* favoritesFileName = ".favorites.json";

    /// Without a folder: "Office Assets" in the app's Application Support folder.
    explicit AssetLibraryModel(std::optional<std::filesystem::path> folder = std::nullopt, QObject* parent = nullptr);

    const std::filesystem::path& folder() const { return folder_; }
    /// The collection's files in listing order.
    const std::vector<OfficeAsset>& items() const { return items_; }
    /// File names of the favourite assets.
    const std::set<std::string>& favorites() const { return favorites_; }
    bool isWorking() const { return isWorking_; }
    /// Cleared only by the page that shows it, never by a later reload.
    const std::optional<std::string>& error() const { return error_; }
    void setError(std::optional<std::string> message);
    const std::string& query() const { return query_; }
    const std::string& category() const { return category_; }
    bool favoritesOnly() const { return favoritesOnly_; }
    bool newestFirst() const { return newestFirst_; }

    /// Creates the folder when missing, lists its templates and themes and
    /// reads the favourites; a failure is reported in `error`.
    void reload();

Q_SIGNALS:
    void itemsChanged();
    void favoritesChanged();
    void errorChanged();

private:
    std::vector<OfficeAsset> listAssets() const;
    void readFavorites();

    std::filesystem::path folder_;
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
