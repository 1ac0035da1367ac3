/*
 * Derives the fonts, colours and card frame of forms from a widget's own font and palette; the
 * warning colour alone is fixed.
 */
#include <TavolinWidgets/form/FormStyle.hpp>

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace TavolinWidgets::FormStyle {

QFont scaledFont(const QWidget& widget, double scale, QFont::Weight weight) {
    QFont font = widget.font();
    // A 10 point widget font gives an 8.5 point caption.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    return font;
}

QFont captionFont(const QWidget& widget) {
    return scaledFont(widget, 0.85);
}

QFont headlineFont(const QWidget& widget) {
    return scaledFont(widget, 1.05, QFont::DemiBold);
}

QColor secondaryColor(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

QColor warningColor() {
    return QColor(0xC8, 0x5A, 0x00);  // an orange that stays readable on light and dark bases
}

void paintCard(QPainter& painter, const QRectF& rect, const QWidget& widget, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = widget.palette().color(QPalette::Mid);
    border.setAlphaF(0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(widget.palette().color(QPalette::Base));
    // The pen is 1 wide and centred on the outline; half a unit inwards it covers just the
    // outermost unit, 0 to 1, where without the inset half of it would fall outside rect.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

}  // namespace TavolinWidgets::FormStyle
