#pragma once
// The rows of the collection page's list: the collection's visible assets in
// display order, each with its name, kind line, favourite mark, symbol and,
// once it has arrived, its package's picture. A row asks for its picture the
// first time it is drawn; a picture that arrives after its row has gone (the
// list changed, or the model was rebuilt) is dropped. No picture outlives the model.
#include <QAbstractListModel>
#include <QImage>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <Tavolin/AssetLibraryModel.hpp>

namespace Tavolin {

class AssetRowModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// Qt::DisplayRole is the base name, Qt::DecorationRole the picture (a null QImage until it
    /// arrives), Qt::AccessibleTextRole the name, kind line and "Favorite" for a favourite.
    enum Role {
        urlRole = Qt::UserRole + 1,  // QString, the file's path
        kindLineRole,                // QString, "PowerPoint · POTX"
        favoriteRole,                // bool
        symbolRole,                  // QString, the kind's symbol
    };

    /// Reads a package's picture off the GUI thread and delivers it to the callback there.
    using ThumbnailLoader =
        std::function<void(const std::filesystem::path&, QObject* context, std::function<void(std::optional<QImage>)>)>;

    explicit AssetRowModel(AssetLibraryModel& model, QObject* parent = nullptr);
    /// Tests hand in a loader they control.
    AssetRowModel(AssetLibraryModel& model, ThumbnailLoader loader, QObject* parent = nullptr);

    const std::vector<OfficeAsset>& assets() const { return assets_; }
    /// The row of a file; -1 when it is not listed.
    int rowOf(const std::filesystem::path& url) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void refresh();
    void requestThumbnail(const OfficeAsset& asset) const;
    void thumbnailArrived(const std::filesystem::path& url, std::uint64_t generation, std::optional<QImage> image);

    AssetLibraryModel& model_;
    ThumbnailLoader loader_;
    std::vector<OfficeAsset> assets_;
    /// Pictures by file; a file present without a picture is being read.
    mutable std::map<std::filesystem::path, std::optional<QImage>> thumbnails_;
    /// Renewed whenever the rows change, so a read started for an earlier list is dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace Tavolin
