#include <Tavolin/AssetLibraryModel.hpp>

#include <PPTXAdapter/OfficeAssetValidator.hpp>
#include <Platform/Files.hpp>

#include <algorithm>
#include <cctype>

namespace Tavolin {

namespace {

std::string lowerCaseExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

AssetLibraryModel::AssetLibraryModel(std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), folder_(folder ? *folder : Platform::applicationSupportFolder() / "Office Assets") {}

void AssetLibraryModel::reload() {
    std::optional<std::string> error;
    std::vector<std::filesystem::path> items;
    try {
        std::filesystem::create_directories(folder_);
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.is_regular_file() &&
                PPTXAdapter::OfficeAssetValidator::extensions().contains(lowerCaseExtension(entry.path())))
                items.push_back(entry.path());
        }
        std::sort(items.begin(), items.end());
    } catch (const std::filesystem::filesystem_error& failure) {
        error = failure.code().message();
    }
    if (items_ != items) {
        items_ = std::move(items);
        Q_EMIT itemsChanged();
    }
    if (error_ != error) {
        error_ = std::move(error);
        Q_EMIT errorChanged();
    }
}

}  // namespace Tavolin
