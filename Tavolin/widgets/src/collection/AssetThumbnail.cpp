/*
 * Draws the picture of an asset over a rounded background of adjustable opacity, with a tinted
 * symbol in its place while there is no picture. setAsset and showEvent ask loader_ for the
 * picture, the first only while the widget is visible, and hideEvent cancels. When loader_ reports
 * thumbnailChanged, update schedules a repaint, and paintEvent reads the picture afresh from
 * loader_.
 */
#include <TavolinWidgets/collection/AssetThumbnail.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>

#include <QPainter>

namespace TavolinWidgets {

AssetThumbnail::AssetThumbnail(QWidget* parent) : QWidget(parent), loader_(new Tavolin::AssetThumbnailLoader(this)) {
    connect(loader_, &Tavolin::AssetThumbnailLoader::thumbnailChanged, this, qOverload<>(&QWidget::update));
}

AssetThumbnail::AssetThumbnail(Tavolin::AssetRowModel::ThumbnailLoader loader, QWidget* parent)
    : QWidget(parent), loader_(new Tavolin::AssetThumbnailLoader(std::move(loader), this)) {
    connect(loader_, &Tavolin::AssetThumbnailLoader::thumbnailChanged, this, qOverload<>(&QWidget::update));
}

void AssetThumbnail::setAsset(const Tavolin::OfficeAsset& asset) {
    // Compared before asset_ is overwritten, so new details for the same url repaint without
    // loading again.
    const bool sameFile = asset_ && asset_->url == asset.url;
    asset_ = asset;
    // A hidden widget requests nothing here; showEvent does so later from asset_.
    if (!sameFile && isVisible()) loader_->request(asset.url);
    update();
}

void AssetThumbnail::setBackground(double radius, double opacity) {
    radius_ = radius;
    opacity_ = opacity;
    update();
}

void AssetThumbnail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (asset_) loader_->request(asset_->url);
}

void AssetThumbnail::hideEvent(QHideEvent* event) {
    loader_->cancel();
    QWidget::hideEvent(event);
}

void AssetThumbnail::paintContent(QPainter& painter, const QRect& frame, const QImage& picture, std::string_view symbol,
                                  const QColor& tint) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) {
        // A 400x200 picture in a 100x100 frame is drawn 100x50, centred with bars of background
        // above and below.
        const QSize fitted = picture.size().scaled(frame.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(frame.center());
        painter.drawImage(target, picture);
    } else {
        const QRect inner = frame.adjusted(symbolPadding, symbolPadding, -symbolPadding, -symbolPadding);
        if (inner.width() > 0 && inner.height() > 0) {
            const int side = std::min(inner.width(), inner.height());
            // The pixmap is rendered in device pixels and then told its ratio: side 40 at ratio 2
            // gives 80x80 pixels drawn over 40x40 units, which keeps the symbol sharp.
            const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            QPixmap shape = tintedSymbolPixmap(symbol, QSize(side, side) * scale, tint);
            shape.setDevicePixelRatio(scale);
            QRect target(0, 0, side, side);
            target.moveCenter(inner.center());
            painter.drawPixmap(target, shape);
        }
    }
    painter.restore();
}

void AssetThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Mid);
    fill.setAlphaF(static_cast<float>(opacity_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    if (!asset_) return;
    paintContent(painter, rect(), loader_->thumbnail(), asset_->symbol(), palette().color(QPalette::Highlight));
}

}  // namespace TavolinWidgets
