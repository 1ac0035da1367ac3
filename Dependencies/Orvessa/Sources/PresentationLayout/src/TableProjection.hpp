#pragma once
// A table element as one rectangle node per drawn cell on the table's grid,
// each with its own fill, border and text. Table styles are not applied: only
// what the cells state is drawn.
#include <string>

#include <SlideCore/Element.hpp>
#include <SlideCore/Table.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// The table with each row stored 0 points high given the height its cells' text
/// and insets need; other heights as stored.
SlideCore::Table withTextRowHeights(BuildContext& context, const SlideCore::Table& table, const std::string& id);
/// The sums of the column widths and row heights. Throws LayoutError::invalidGeometry
/// when the table is not a grid of positive lengths or is too large to place.
PM::LayoutSize tableSize(const SlideCore::Table& table, const std::string& id);
/// One node per drawn cell, placed by `transform` (the table's own). Throws
/// LayoutError::invalidGeometry for a merge that leaves the grid.
void appendTableCells(BuildContext& context, const SlideCore::Table& table, const SlideCore::Element& element,
                      const PM::LayoutTransform& transform, PM::LayoutTextReflection reflection);

}  // namespace Orvessa::PresentationLayout
