#pragma once
// Grows the rows of a slide's tables until every cell's text fits its cell,
// for the fitLayoutToText policy. Columns, font sizes and every other node stay;
// rows never shrink. Cells are measured single-row first, so a merged cell adds
// only what its rows still lack, and that to its last row. A grown table's
// cells are placed again from the table's placement for its new height.
//
// A table with a repeated identifier, invalid rows or cell references, or a
// grown placement that is not usable keeps its stored size; a cell whose need
// would pass 1,000,000 points leaves the rows alone while the other cells are
// still measured. Every notice carries the table's identifier.
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/TextLayout.hpp>

namespace Orvessa::PresentationRendering::TableLayout {

/// The slide's nodes in order and number, the cells of grown tables replaced.
ResolvedNodes resolve(const PresentationModel::LayoutSlide& slide);

}  // namespace Orvessa::PresentationRendering::TableLayout
