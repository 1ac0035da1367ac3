#include "SlideCore/Table.hpp"

#include <SlideCore/SourceNumber.hpp>

namespace SlideCore {

std::optional<double> TableCellValue::number() const {
    if (type != "float" && type != "percentage" && type != "currency") return std::nullopt;
    if (!lexicalValue) return std::nullopt;
    return sourceNumber(lexicalValue->str());
}

std::optional<bool> TableCellValue::boolean() const {
    if (type != "boolean" || !lexicalValue) return std::nullopt;
    const std::string& text = lexicalValue->str();
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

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

JSONValue encodeJSON(const TableCellBorder& border) {
    JSONValue json = JSONValue::object();
    json["edge"] = encodeJSON(border.edge);
    encodeOptionalMember(json, "stroke", border.stroke);
    json["isExplicitlyNone"] = encodeJSON(border.isExplicitlyNone);
    json["rawXML"] = encodeJSON(border.rawXML);
    return json;
}

template <>
TableCellBorder decodeJSON<TableCellBorder>(const JSONValue& json) {
    return TableCellBorder{
        .edge = decodeMember<TableCellBorder::Edge>(json, "edge"),
        .stroke = decodeOptionalMember<Stroke>(json, "stroke"),
        .isExplicitlyNone = decodeMember<bool>(json, "isExplicitlyNone"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const TableCellValue& value) {
    JSONValue json = JSONValue::object();
    json["type"] = encodeJSON(value.type);
    encodeOptionalMember(json, "lexicalValue", value.lexicalValue);
    encodeOptionalMember(json, "currency", value.currency);
    return json;
}

template <>
TableCellValue decodeJSON<TableCellValue>(const JSONValue& json) {
    return TableCellValue{
        .type = decodeMember<CanonicalText>(json, "type"),
        .lexicalValue = decodeOptionalMember<CanonicalText>(json, "lexicalValue"),
        .currency = decodeOptionalMember<CanonicalText>(json, "currency"),
    };
}

JSONValue encodeJSON(const TableCell& cell) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "borders", cell.borders);
    encodeOptionalMember(json, "value", cell.value);
    encodeOptionalMember(json, "formula", cell.formula);
    json["text"] = encodeJSON(cell.text);
    encodeOptionalMember(json, "fill", cell.fill);
    encodeOptionalMember(json, "border", cell.border);
    encodeOptionalMember(json, "insets", cell.insets);
    json["rowSpan"] = encodeJSON(cell.rowSpan);
    json["columnSpan"] = encodeJSON(cell.columnSpan);
    json["isMergeContinuation"] = encodeJSON(cell.isMergeContinuation);
    return json;
}

template <>
TableCell decodeJSON<TableCell>(const JSONValue& json) {
    return TableCell{
        .borders = decodeOptionalMember<std::vector<TableCellBorder>>(json, "borders"),
        .value = decodeOptionalMember<TableCellValue>(json, "value"),
        .formula = decodeOptionalMember<CanonicalText>(json, "formula"),
        .text = decodeMember<TextBody>(json, "text"),
        .fill = decodeOptionalMember<Fill>(json, "fill"),
        .border = decodeOptionalMember<Stroke>(json, "border"),
        .insets = decodeOptionalMember<Insets>(json, "insets"),
        .rowSpan = decodeMember<std::int64_t>(json, "rowSpan"),
        .columnSpan = decodeMember<std::int64_t>(json, "columnSpan"),
        .isMergeContinuation = decodeMember<bool>(json, "isMergeContinuation"),
    };
}

JSONValue encodeJSON(const Table& table) {
    JSONValue json = JSONValue::object();
    json["columnWidths"] = encodeJSON(table.columnWidths);
    json["rowHeights"] = encodeJSON(table.rowHeights);
    json["rows"] = encodeJSON(table.rows);
    encodeOptionalMember(json, "styleID", table.styleID);
    return json;
}

template <>
Table decodeJSON<Table>(const JSONValue& json) {
    return Table{
        .columnWidths = decodeMember<std::vector<double>>(json, "columnWidths"),
        .rowHeights = decodeMember<std::vector<double>>(json, "rowHeights"),
        .rows = decodeMember<std::vector<std::vector<TableCell>>>(json, "rows"),
        .styleID = decodeOptionalMember<CanonicalText>(json, "styleID"),
    };
}

}  // namespace SlideCore
