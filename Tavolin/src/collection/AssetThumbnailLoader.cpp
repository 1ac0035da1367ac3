#include <Tavolin/collection/AssetThumbnailLoader.hpp>

#include <Tavolin/collection/AssetThumbnails.hpp>

namespace Tavolin {

AssetThumbnailLoader::AssetThumbnailLoader(QObject* parent) : AssetThumbnailLoader(&AssetThumbnails::load, parent) {}

AssetThumbnailLoader::AssetThumbnailLoader(AssetRowModel::ThumbnailLoader loader, QObject* parent)
    : QObject(parent), loader_(std::move(loader)) {}

void AssetThumbnailLoader::request(const std::filesystem::path& url) {
    const auto generation = ++generation_;
    setThumbnail(QImage());
    loader_(url, this, [this, generation](std::optional<QImage> image) {
        if (generation == generation_ && image) setThumbnail(std::move(*image));
    });
}

void AssetThumbnailLoader::cancel() {
    ++generation_;
}

void AssetThumbnailLoader::setThumbnail(QImage image) {
    if (image.isNull() && thumbnail_.isNull()) return;
    thumbnail_ = std::move(image);
    Q_EMIT thumbnailChanged();
}

}  // namespace Tavolin
