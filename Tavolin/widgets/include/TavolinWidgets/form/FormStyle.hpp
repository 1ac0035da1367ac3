#pragma once
// The few looks the grouped forms share: caption and headline fonts, the
// secondary and warning colours, and the rounded card behind a section.
#include <QColor>
#include <QFont>

class QPainter;
class QRectF;
class QWidget;

namespace TavolinWidgets::FormStyle {

/// Smaller text for secondary information.
QFont captionFont(const QWidget& widget);
/// Bold text a little larger than the body.
QFont headlineFont(const QWidget& widget);
/// The widget's font scaled and weighted.
QFont scaledFont(const QWidget& widget, double scale, QFont::Weight weight = QFont::Normal);

QColor secondaryColor(const QWidget& widget);
QColor warningColor();

/// A card: the base colour in a rounded rectangle with a hairline border.
void paintCard(QPainter& painter, const QRectF& rect, const QWidget& widget, double radius = 10);

}  // namespace TavolinWidgets::FormStyle
