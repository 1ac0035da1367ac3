#pragma once
// The picture of one collection file inside a frame of the caller's size: the
// package's own picture scaled to fit with its aspect kept once it has
// arrived, the kind's symbol in the accent colour until then (or for good).
// It asks again each time it is shown, and drops what arrives after it was
// hidden or given another file.
#include <QWidget>

#include <optional>

#include <Tavolin/OfficeAsset.hpp>
#include <Tavolin/collection/AssetThumbnailLoader.hpp>

namespace TavolinWidgets {

class AssetThumbnail : public QWidget {
    Q_OBJECT

public:
    /// Space around the symbol, on every side.
    static constexpr int symbolPadding = 22;

    explicit AssetThumbnail(QWidget* parent = nullptr);
    /// Tests hand in a loader they control.
    AssetThumbnail(Tavolin::AssetRowModel::ThumbnailLoader loader, QWidget* parent = nullptr);

    void setAsset(const Tavolin::OfficeAsset& asset);
    /// The background: a rounded rectangle of this radius, the secondary colour at this opacity.
    void setBackground(double radius, double opacity);

    /// Null while the symbol shows.
    const QImage& thumbnail() const { return loader_->thumbnail(); }

    /// Draws a picture (or, when it is null, the symbol) as the view does, for list rows.
    static void paintContent(QPainter& painter, const QRect& frame, const QImage& picture, std::string_view symbol,
                             const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Tavolin::AssetThumbnailLoader* loader_ = nullptr;
    std::optional<Tavolin::OfficeAsset> asset_;
    double radius_ = 12;
    double opacity_ = 0.3;
};

}  // namespace TavolinWidgets
