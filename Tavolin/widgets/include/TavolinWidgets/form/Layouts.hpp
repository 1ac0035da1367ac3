#pragma once
// The house's layouts: columns and rows built with the spacing the pages share,
// so a page says what it lays out (a page column, a card row) rather than
// repeating the pixels. A layout is flush (no margins) unless it asks for some.
#include <QMargins>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace TavolinWidgets {

/// Gaps between a layout's neighbours, in pixels.
namespace Spacing {
/// The style's gap, or for a nested layout the gap of the layout it sits in.
inline constexpr int standard = -1;
/// Neighbours touch: a frame around a scroll area, the rows of a card.
inline constexpr int flush = 0;
/// Between the sections of a page.
inline constexpr int sections = 22;
}  // namespace Spacing

/// Margins around a layout's content.
namespace Margins {
inline constexpr QMargins none{0, 0, 0, 0};
/// The page's side margins, with a bar's or a block's own `top` and `bottom`.
constexpr QMargins pageSides(int top, int bottom) {
    return {24, top, 24, bottom};
}
/// A page's content keeps this far from the page's edges.
inline constexpr QMargins page = pageSides(24, 24);
/// A page's content under a header that already keeps the top margin.
inline constexpr QMargins pageBelowHeader = pageSides(0, 24);
/// A row inside a card: the card's side inset, and `vertical` above and below.
constexpr QMargins cardRow(int vertical) {
    return {14, vertical, 14, vertical};
}
/// A sheet's form keeps this far from the sheet's edges, and its button bar keeps the sides.
inline constexpr QMargins sheet{20, 20, 20, 20};
inline constexpr QMargins sheetButtonBar{20, 12, 20, 12};
}  // namespace Margins

namespace Layouts {

/// Widgets stacked top to bottom, `gap` apart; null `owner` for a layout to nest.
QVBoxLayout* column(QWidget* owner, int gap = Spacing::standard, QMargins margins = Margins::none);
/// Widgets side by side, `gap` apart; null `owner` for a layout to nest.
QHBoxLayout* row(QWidget* owner, int gap = Spacing::standard, QMargins margins = Margins::none);
/// A page's sections stacked inside the page margins.
QVBoxLayout* pageColumn(QWidget* owner, QMargins margins = Margins::page);

}  // namespace Layouts

}  // namespace TavolinWidgets
