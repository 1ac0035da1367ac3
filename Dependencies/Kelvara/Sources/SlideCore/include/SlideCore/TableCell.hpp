#pragma once
// One cell of a table: its rich text, fill, outlines, text margins, spans and
// merge flag, with the typed value and formula that some sources store and
// the source markup of each edge outline kept for saving back.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/Fill.hpp>
#include <SlideCore/Insets.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/Stroke.hpp>
#include <SlideCore/TextBody.hpp>
#include <SlideCore/TextStyle.hpp>

namespace SlideCore {

/// The outline of one edge or diagonal of a cell.
struct TableCellBorder {
    enum class Edge { left, right, top, bottom, topLeftToBottomRight, bottomLeftToTopRight };

    Edge edge = Edge::left;
    std::optional<Stroke> stroke{};  // absent when none could be resolved
    bool isExplicitlyNone = false;   // the source says this edge has no line
    CanonicalText rawXML;            // the edge's source markup

    friend bool operator==(const TableCellBorder&, const TableCellBorder&) = default;
};

constexpr std::array<std::pair<TableCellBorder::Edge, std::string_view>, 6> enumerationCases(TableCellBorder::Edge) {
    using Edge = TableCellBorder::Edge;
    return {{
        {Edge::left, "left"},
        {Edge::right, "right"},
        {Edge::top, "top"},
        {Edge::bottom, "bottom"},
        {Edge::topLeftToBottomRight, "topLeftToBottomRight"},
        {Edge::bottomLeftToTopRight, "bottomLeftToTopRight"},
    }};
}

/// A typed value as a source stored it, with its number and Boolean readings.
struct TableCellValue {
    CanonicalText type;                           // "float", "percentage", "currency", "boolean" ...
    std::optional<CanonicalText> lexicalValue{};  // a percentage as its fraction: 0.25 for 25 %
    std::optional<CanonicalText> currency{};

    /// The lexical value of a "float", "percentage" or "currency" value read
    /// as a C-locale number: the whole text, no leading white space, finite.
    std::optional<double> number() const;
    /// "true" or "1", "false" or "0", exactly, of a "boolean" value.
    std::optional<bool> boolean() const;

    friend bool operator==(const TableCellValue&, const TableCellValue&) = default;
};

struct TableCell {
    std::optional<std::vector<TableCellBorder>> borders{};  // absent when the source defines none
    std::optional<TableCellValue> value{};
    std::optional<CanonicalText> formula{};  // never evaluated; `value` holds the cached result
    TextBody text{};
    std::optional<Fill> fill{};
    std::optional<Stroke> border{};  // one outline for the whole cell
    std::optional<Insets> insets{};
    std::int64_t rowSpan = 1;
    std::int64_t columnSpan = 1;
    bool isMergeContinuation = false;  // covered by another cell's span

    /// A cell whose text has one paragraph per line of `text` (split at line
    /// feeds only), each one run in `style` with no paragraph properties.
    static TableCell withText(std::string_view text, const TextStyle& style = {}, std::optional<Fill> fill = {},
                              std::optional<Stroke> border = {}, std::optional<Insets> insets = {},
                              std::int64_t rowSpan = 1, std::int64_t columnSpan = 1, bool isMergeContinuation = false);

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

JSONValue encodeJSON(const TableCellBorder& border);
JSONValue encodeJSON(const TableCellValue& value);
JSONValue encodeJSON(const TableCell& cell);

/// "edge" (one of the six names), "isExplicitlyNone" and "rawXML" are required.
template <>
TableCellBorder decodeJSON<TableCellBorder>(const JSONValue& json);
/// "type" is required.
template <>
TableCellValue decodeJSON<TableCellValue>(const JSONValue& json);
/// "text", "rowSpan", "columnSpan" and "isMergeContinuation" are required.
template <>
TableCell decodeJSON<TableCell>(const JSONValue& json);

}  // namespace SlideCore
