/*
 * Computes grid cells and moves element frames within a reference rectangle. The grid function
 * checks its whole input before building any rectangle, then returns the cells row by row. The
 * other two functions edit the given list in place, changing positions but not sizes; they pass
 * over elements without a frame and do not descend into children.
 */
#include "SlideCore/Layout.hpp"

#include <cmath>
#include <initializer_list>

#include <SlideCore/SlideError.hpp>

namespace SlideCore::Layout {
namespace {

constexpr std::int64_t maxGridLines = 10'000;  // rows, and columns
constexpr std::int64_t maxGridCells = 100'000;

bool allFinite(std::initializer_list<double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// The count checks come first because a division by columns follows. Insets are tested for
// finiteness as well as the rectangle they produce.
bool isValidGrid(const Rect& area, std::int64_t rows, std::int64_t columns, double gap, const Insets& insets) {
    const Rect available = area.inset(insets);
    if (rows < 1 || rows > maxGridLines || columns < 1 || columns > maxGridLines) return false;
    if (!allFinite({available.x, available.y, available.width, available.height, gap, insets.top, insets.left,
                    insets.bottom, insets.right})) {
        return false;
    }
    // Division, so the product of two large counts is never formed.
    if (rows > maxGridCells / columns) return false;
    if (!(gap >= 0)) return false;
    // The gaps alone must fit. Equality passes and gives cells of zero size, while a negative size
    // left by the insets fails even for a single row or column.
    return available.width >= static_cast<double>(columns - 1) * gap &&
           available.height >= static_cast<double>(rows - 1) * gap;
}

}  // namespace

std::vector<Rect> grid(Rect area, std::int64_t rows, std::int64_t columns, double gap, Insets insets) {
    if (!isValidGrid(area, rows, columns, gap, insets)) {
        throw SlideError::invalidModel("グリッドのサイズ・行列数・余白が不正です");
    }
    const Rect available = area.inset(insets);
    // Width 110 with 3 columns and gap 10 leaves 90 for the cells, so each is 30 wide and they
    // start at offsets 0, 40 and 80.
    const double cellWidth = (available.width - static_cast<double>(columns - 1) * gap) / static_cast<double>(columns);
    const double cellHeight = (available.height - static_cast<double>(rows - 1) * gap) / static_cast<double>(rows);
    std::vector<Rect> cells;
    cells.reserve(static_cast<std::size_t>(rows * columns));
    for (std::int64_t row = 0; row < rows; ++row) {
        for (std::int64_t column = 0; column < columns; ++column) {
            cells.push_back({available.x + static_cast<double>(column) * (gap + cellWidth),
                             available.y + static_cast<double>(row) * (cellHeight + gap), cellWidth, cellHeight});
        }
    }
    return cells;
}

void align(std::vector<Element>& elements, Alignment alignment, Rect reference) {
    for (Element& element : elements) {
        // Each case below sets one coordinate, so the position on the other axis is kept.
        if (!element.frame) continue;
        Rect& frame = *element.frame;
        switch (alignment) {
            case Alignment::left:
                frame.x = reference.x;
                break;
            case Alignment::horizontalCenter:
                frame.x = reference.midX() - frame.width * 0.5;
                break;
            case Alignment::right:
                frame.x = reference.maxX() - frame.width;
                break;
            case Alignment::top:
                frame.y = reference.y;
                break;
            case Alignment::verticalCenter:
                frame.y = reference.midY() - frame.height * 0.5;
                break;
            case Alignment::bottom:
                frame.y = reference.maxY() - frame.height;
                break;
        }
    }
}

// Places the frames in list order, not in order of their current positions, with equal gaps from
// the start of the reference to its end.
void distribute(std::vector<Element>& elements, Axis axis, Rect reference) {
    const bool horizontal = axis == Axis::horizontal;
    std::vector<Rect*> frames;
    double total = 0;
    for (Element& element : elements) {
        if (!element.frame) continue;
        // These pointers lead into the caller's elements and hold because the list is not resized
        // here.
        frames.push_back(&*element.frame);
        total += horizontal ? element.frame->width : element.frame->height;
    }
    if (frames.empty()) return;

    const double extent = horizontal ? reference.width : reference.height;
    // Checked before the first frame moves, so a refusal leaves all positions as they were.
    if (!std::isfinite(extent) || !std::isfinite(total) || extent < total) {
        throw SlideError::invalidModel("均等配置する要素が指定領域に収まりません");
    }
    // Extent 100 with widths 20, 30 and 10 leaves 40 for two gaps of 20, giving offsets 0, 40 and
    // 90. A single frame has no gap to divide by and goes to the start.
    const double gap = frames.size() == 1 ? 0 : (extent - total) / static_cast<double>(frames.size() - 1);
    double position = horizontal ? reference.x : reference.y;
    for (Rect* frame : frames) {
        (horizontal ? frame->x : frame->y) = position;
        position += (horizontal ? frame->width : frame->height) + gap;
    }
}

}  // namespace SlideCore::Layout
