#pragma once
// Placing elements on a slide: the cells of an evenly divided area, and frames
// moved to an edge or centre line of a rectangle or spaced evenly along one
// axis. Pure geometry in points on Rect, Insets and Element::frame: no theme,
// layout part or master is read, and only frame origins ever change. For
// callers that author slides; reading, writing and rendering never call these.
#include <cstdint>
#include <vector>

#include <SlideCore/Element.hpp>
#include <SlideCore/Insets.hpp>
#include <SlideCore/Rect.hpp>

namespace SlideCore::Layout {

/// The first three move frames horizontally, the last three vertically.
enum class Alignment { left, horizontalCenter, right, top, verticalCenter, bottom };

enum class Axis { horizontal, vertical };

/// rows × columns cells of equal size in row-major order, filling `area`
/// minus `insets` with `gap` points between neighbouring cells both ways.
/// Nothing is snapped; cells may be 0 wide or high. Everything is checked
/// before a cell is made: 1 ... 10,000 rows and columns and at most 100,000
/// cells, finite values, a non-negative gap, and room for the gaps (negative
/// insets are fine while that holds). Otherwise throws SlideError::invalidModel.
std::vector<Rect> grid(Rect area, std::int64_t rows, std::int64_t columns, double gap, Insets insets);

/// Moves each framed element of the list (not its children) to the edge or
/// centre line of `reference`, keeping size, rotation and flips. Elements
/// without a frame stay where they are. Never fails, whatever the values.
void align(std::vector<Element>& elements, Alignment alignment, Rect reference);

/// Places the framed elements of the list, in list order (not by position),
/// along the axis of `reference`: the first at its start edge, the last (of
/// two or more) at its far edge, with equal gaps between. A list without
/// frames is left alone. Throws SlideError::invalidModel, moving nothing, when
/// the frames do not fit or the sizes are not finite.
void distribute(std::vector<Element>& elements, Axis axis, Rect reference);

}  // namespace SlideCore::Layout
