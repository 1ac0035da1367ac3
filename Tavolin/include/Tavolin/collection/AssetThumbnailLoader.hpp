#pragma once
// The picture of one asset at a time, for a view that shows a single asset
// (the detail pane). Each request clears the picture at once and asks afresh;
// a picture that arrives for an earlier request, or after cancel(), is dropped.
#include <QImage>
#include <QObject>

#include <cstdint>
#include <filesystem>

#include <Tavolin/collection/AssetRowModel.hpp>

namespace Tavolin {

class AssetThumbnailLoader : public QObject {
    Q_OBJECT

public:
    explicit AssetThumbnailLoader(QObject* parent = nullptr);
    /// Tests hand in a loader they control.
    explicit AssetThumbnailLoader(AssetRowModel::ThumbnailLoader loader, QObject* parent = nullptr);

    /// Null until the picture of the current request has arrived.
    const QImage& thumbnail() const { return thumbnail_; }

    void request(const std::filesystem::path& url);
    /// The view went away: whatever arrives later is dropped.
    void cancel();

Q_SIGNALS:
    void thumbnailChanged();

private:
    void setThumbnail(QImage image);

    AssetRowModel::ThumbnailLoader loader_;
    QImage thumbnail_;
    std::uint64_t generation_ = 0;
};

}  // namespace Tavolin
