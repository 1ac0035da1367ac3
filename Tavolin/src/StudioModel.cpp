#include <Tavolin/StudioModel.hpp>

#include <Themes/ThemeDesignsFile.hpp>

namespace Tavolin {

StudioModel::StudioModel(std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

void StudioModel::setLastError(std::optional<std::string> message) {
    if (lastError_ == message) return;
    lastError_ = std::move(message);
    Q_EMIT lastErrorChanged();
}

void StudioModel::load() {
    const auto file = folder_ ? Themes::ThemeDesignsFile(*folder_) : Themes::ThemeDesignsFile();
    if (!std::filesystem::exists(file.path())) return;
    auto result = file.read();
    if (result.failure) {
        setLastError(result.failure);
        return;
    }
    if (designs_ == result.designs) return;
    designs_ = std::move(result.designs);
    Q_EMIT designsChanged();
}

}  // namespace Tavolin
