/*
 * Interprets typed cell values, builds text cells, flattens a table to text and codes all of it as
 * JSON. Values keep their source spelling and are turned into a number or boolean only when asked.
 * Coding a table goes down through its rows to cells, and from there to borders and values, each
 * with its own field table.
 */
#include "SlideCore/Table.hpp"

#include <SlideCore/SourceNumber.hpp>

namespace SlideCore {

using Platform::Field;

// The type decides first: "float" with text "12.5" gives 12.5, but any type outside these three
// gives nullopt for the same text. A percentage is not scaled; its text is read as it stands.
std::optional<double> TableCellValue::number() const {
    if (type != "float" && type != "percentage" && type != "currency") return std::nullopt;
    if (!lexicalValue) return std::nullopt;
    return sourceNumber(lexicalValue->str());
}

// The match is exact and case-sensitive, so "TRUE" gives nullopt, which a caller must keep apart
// from false.
std::optional<bool> TableCellValue::boolean() const {
    if (type != "boolean" || !lexicalValue) return std::nullopt;
    const std::string& text = lexicalValue->str();
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Spans and the merge flag are stored as passed, without a check against neighbouring cells. The
// borders, value and formula members are not set here and keep their defaults.
TableCell TableCell::withText(std::string_view text, const TextStyle& style, std::optional<Fill> fill,
                              std::optional<Stroke> border, std::optional<Insets> insets, std::int64_t rowSpan,
                              std::int64_t columnSpan, bool isMergeContinuation) {
    return TableCell{
        .text = TextBody::fromPlainText(text, style),
        .fill = std::move(fill),
        .border = std::move(border),
        .insets = insets,
        .rowSpan = rowSpan,
        .columnSpan = columnSpan,
        .isMergeContinuation = isMergeContinuation,
    };
}

// Rows become lines and cells are split by tabs. An empty cell keeps its tab, so rows "A", "B" and
// "C", "" give "A\tB\nC\t" and the columns stay aligned. Continuation cells of a merge are not
// skipped, and rows may differ in length.
std::string Table::plainText() const {
    std::string text;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row > 0) text += '\n';
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (column > 0) text += '\t';
            text += rows[row][column].text.plainText();
        }
    }
    return text;
}

constexpr auto recordFields(std::type_identity<TableCellBorder>) {
    return std::tuple{Field{"edge", &TableCellBorder::edge}, Field{"stroke", &TableCellBorder::stroke},
                      Field{"isExplicitlyNone", &TableCellBorder::isExplicitlyNone},
                      Field{"rawXML", &TableCellBorder::rawXML}};
}

JSONValue encodeJSON(const TableCellBorder& border) {
    return FieldCoding::encodeRecord(border);
}

template <>
TableCellBorder decodeJSON<TableCellBorder>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TableCellBorder>(json);
}

// Only the stored text is coded, not the results of number() or boolean(), so a spelling such as
// "1.50" keeps its last zero.
constexpr auto recordFields(std::type_identity<TableCellValue>) {
    return std::tuple{Field{"type", &TableCellValue::type}, Field{"lexicalValue", &TableCellValue::lexicalValue},
                      Field{"currency", &TableCellValue::currency}};
}

JSONValue encodeJSON(const TableCellValue& value) {
    return FieldCoding::encodeRecord(value);
}

template <>
TableCellValue decodeJSON<TableCellValue>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TableCellValue>(json);
}

// The names "borders" and "border" differ by one letter but belong to two separate members, so
// take care when editing either.
constexpr auto recordFields(std::type_identity<TableCell>) {
    return std::tuple{Field{"borders", &TableCell::borders},
                      Field{"value", &TableCell::value},
                      Field{"formula", &TableCell::formula},
                      Field{"text", &TableCell::text},
                      Field{"fill", &TableCell::fill},
                      Field{"border", &TableCell::border},
                      Field{"insets", &TableCell::insets},
                      Field{"rowSpan", &TableCell::rowSpan},
                      Field{"columnSpan", &TableCell::columnSpan},
                      Field{"isMergeContinuation", &TableCell::isMergeContinuation}};
}

JSONValue encodeJSON(const TableCell& cell) {
    return FieldCoding::encodeRecord(cell);
}

template <>
TableCell decodeJSON<TableCell>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TableCell>(json);
}

// Widths, heights and rows are coded independently; the table does not require their counts to
// agree.
constexpr auto recordFields(std::type_identity<Table>) {
    return std::tuple{Field{"columnWidths", &Table::columnWidths}, Field{"rowHeights", &Table::rowHeights},
                      Field{"rows", &Table::rows}, Field{"styleID", &Table::styleID}};
}

JSONValue encodeJSON(const Table& table) {
    return FieldCoding::encodeRecord(table);
}

template <>
Table decodeJSON<Table>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Table>(json);
}

}  // namespace SlideCore
