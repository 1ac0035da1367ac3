#pragma once
// Where a table sits on its slide, and which table, rows and column offset a
// table cell node belongs to. The renderer re-places grown tables from these.
#include <cstdint>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel {

struct LayoutTable {
    /// The identifier its cell nodes name in LayoutTableCell::tableID.
    std::string id{};
    /// The sum of the column widths, points.
    double width = 0;
    /// Top row first, points.
    std::vector<double> rowHeights{};
    /// Places the unrotated, unflipped table box from (0, 0) to (width, total height).
    LayoutTransform originTransform{};
    /// Degrees about the box centre.
    double rotation = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;

    /// The transform that puts the table box of `width` × `height` on the
    /// slide, computed as a text frame's placement; growing the height moves
    /// the centre down by half the growth in the unrotated frame.
    LayoutTransform placement(double height) const;

    bool operator==(const LayoutTable&) const = default;
};

struct LayoutTableCell {
    std::string tableID{};
    /// Zero-based first row the cell covers.
    std::int64_t row = 0;
    /// Rows covered, 1 or more.
    std::int64_t rowSpan = 1;
    /// From the table's left edge to the cell's, points.
    double columnOffset = 0;

    bool operator==(const LayoutTableCell&) const = default;
};

}  // namespace Orvessa::PresentationModel
