#include <Tavolin/AssetLibraryModel.hpp>

#include <PPTXAdapter/OfficeAssetValidator.hpp>
#include <Platform/Files.hpp>
#include <Tavolin/ChangeNotification.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace Tavolin {

namespace {

std::string lowerCaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isHidden(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

}  // namespace

AssetLibraryModel::AssetLibraryModel(std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), folder_(folder ? *folder : Platform::applicationSupportFolder() / "Office Assets") {}

void AssetLibraryModel::setError(std::optional<std::string> message) {
    setNotifying(this, &AssetLibraryModel::errorChanged, error_, std::move(message));
}

void AssetLibraryModel::reload() {
    std::vector<OfficeAsset> items;
    try {
        std::filesystem::create_directories(folder_);
        items = listAssets();
    } catch (const std::filesystem::filesystem_error& failure) {
        setError(failure.code().message());
        return;
    }
    setNotifying(this, &AssetLibraryModel::itemsChanged, items_, std::move(items));
    readFavorites();
}

// Throws std::filesystem::filesystem_error; any one entry that cannot be read fails the whole listing.
std::vector<OfficeAsset> AssetLibraryModel::listAssets() const {
    std::vector<OfficeAsset> items;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (isHidden(entry.path())) continue;
        if (!PPTXAdapter::OfficeAssetValidator::extensions().contains(lowerCaseExtension(entry.path()))) continue;
        if (!entry.is_regular_file()) continue;
        items.push_back({entry.path(), static_cast<std::int64_t>(entry.file_size()), entry.last_write_time()});
    }
    return items;
}

// A missing file is no failure; an unreadable one keeps the favourites as they were.
void AssetLibraryModel::readFavorites() {
    const auto file = folder_ / favoritesFileName;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return;
    std::set<std::string> favorites;
    try {
        const auto bytes = Platform::readFile(file);
        favorites = nlohmann::json::parse(bytes.begin(), bytes.end()).get<std::set<std::string>>();
    } catch (const std::system_error& failure) {
        setError(failure.code().message());
        return;
    } catch (const nlohmann::json::exception& failure) {
        setError(failure.what());
        return;
    }
    setNotifying(this, &AssetLibraryModel::favoritesChanged, favorites_, std::move(favorites));
}

}  // namespace Tavolin
