#pragma once
// The content of a table element: the grid's column widths and row heights in
// points and the rows of cells. Nothing is enforced: a grid whose counts do
// not match its rows is representable; checks belong to readers and consumers.
#include <optional>
#include <string>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/TableCell.hpp>

namespace SlideCore {

struct Table {
    std::vector<double> columnWidths{};  // left to right
    std::vector<double> rowHeights{};    // top to bottom
    /// Top to bottom, each row left to right; readers give one cell per grid
    /// column, a covered cell being a merge continuation.
    std::vector<std::vector<TableCell>> rows{};
    std::optional<CanonicalText> styleID{};

    /// Cells' plain texts joined with a tab, rows with a line feed; nothing is
    /// escaped and merge continuations take part.
    std::string plainText() const;

    friend bool operator==(const Table&, const Table&) = default;
};

JSONValue encodeJSON(const Table& table);

/// "columnWidths", "rowHeights" and "rows" are required.
template <>
Table decodeJSON<Table>(const JSONValue& json);

}  // namespace SlideCore
