#include <Tavolin/collection/AssetRowModel.hpp>

#include <Tavolin/collection/AssetDetail.hpp>
#include <Tavolin/collection/AssetThumbnails.hpp>

#include <QPointer>

namespace Tavolin {

AssetRowModel::AssetRowModel(AssetLibraryModel& model, QObject* parent)
    : AssetRowModel(model, &AssetThumbnails::load, parent) {}

AssetRowModel::AssetRowModel(AssetLibraryModel& model, ThumbnailLoader loader, QObject* parent)
    : QAbstractListModel(parent), model_(model), loader_(std::move(loader)), assets_(model.visibleItems()) {
    connect(&model_, &AssetLibraryModel::visibleItemsChanged, this, &AssetRowModel::refresh);
    // The star follows the favourites even when they do not change which rows are visible.
    connect(&model_, &AssetLibraryModel::favoritesChanged, this, [this] {
        if (!assets_.empty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {favoriteRole, Qt::AccessibleTextRole});
    });
}

int AssetRowModel::rowOf(const std::filesystem::path& url) const {
    for (std::size_t row = 0; row < assets_.size(); ++row)
        if (assets_[row].url == url) return static_cast<int>(row);
    return -1;
}

// A changed list is a new list: every row reads its picture afresh when it is next drawn.
void AssetRowModel::refresh() {
    auto visible = model_.visibleItems();
    if (visible == assets_) return;
    beginResetModel();
    assets_ = std::move(visible);
    thumbnails_.clear();
    ++generation_;
    endResetModel();
}

int AssetRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(assets_.size());
}

QVariant AssetRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const OfficeAsset& asset = assets_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(asset.baseName());
        case Qt::DecorationRole: {
            const auto found = thumbnails_.find(asset.url);
            if (found == thumbnails_.end()) {
                requestThumbnail(asset);
                return QImage();
            }
            return found->second.value_or(QImage());
        }
        case Qt::AccessibleTextRole: {
            const QString name = QString::fromStdString(asset.baseName() + ", " + kindLine(asset));
            return model_.favorites().contains(asset.fileName()) ? name + ", Favorite" : name;
        }
        case urlRole:
            return QString::fromStdString(asset.url.string());
        case kindLineRole:
            return QString::fromStdString(kindLine(asset));
        case favoriteRole:
            return model_.favorites().contains(asset.fileName());
        case symbolRole:
            return QString::fromStdString(asset.symbol());
        default:
            return {};
    }
}

void AssetRowModel::requestThumbnail(const OfficeAsset& asset) const {
    thumbnails_.emplace(asset.url, std::nullopt);
    auto* self = const_cast<AssetRowModel*>(this);  // data() is const; the request only records itself
    loader_(asset.url, self, [self, url = asset.url, generation = generation_](std::optional<QImage> image) {
        self->thumbnailArrived(url, generation, std::move(image));
    });
}

void AssetRowModel::thumbnailArrived(const std::filesystem::path& url, std::uint64_t generation,
                                     std::optional<QImage> image) {
    if (generation != generation_ || !image) return;
    const auto found = thumbnails_.find(url);
    const int row = rowOf(url);
    if (found == thumbnails_.end() || row < 0) return;
    found->second = std::move(image);
    Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
}

}  // namespace Tavolin
