#include "TableReading.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>
#include <SlideCore/SlideError.hpp>

#include "AttributeValues.hpp"
#include "BoxInsets.hpp"
#include "DrawingMLChildren.hpp"
#include "FillReading.hpp"
#include "ReaderWarnings.hpp"
#include "TextReading.hpp"
#include "ValueReading.hpp"

// DrawingML tables, cell by cell. The grid stays as written: covered cells
// stay in their rows with a flag and spans are the numbers in the file. Every
// table of one reader draws on one cell budget, counted before a table is read
// so that an oversized table fails before any of it is parsed into the model.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr InsetKeys cellInsetKeys{.top = "marT", .left = "marL", .bottom = "marB", .right = "marR"};

struct EdgeElement {
    std::string_view name;
    TableCellBorder::Edge edge;
};

/// The cell outlines, in the order they are read.
constexpr std::array<EdgeElement, 6> edgeElements = {{
    {"lnL", TableCellBorder::Edge::left},
    {"lnR", TableCellBorder::Edge::right},
    {"lnT", TableCellBorder::Edge::top},
    {"lnB", TableCellBorder::Edge::bottom},
    {"lnTlToBr", TableCellBorder::Edge::topLeftToBottomRight},
    {"lnBlToTr", TableCellBorder::Edge::bottomLeftToTopRight},
}};

/// Cell-property children read into the model: the fills and the outlines.
constexpr std::array<std::string_view, 11> readCellProperties = {
    "solidFill", "noFill", "gradFill", "pattFill", "blipFill", "lnL", "lnR", "lnT", "lnB", "lnTlToBr", "lnBlToTr"};

/// Counts every cell of the table against the reader's budget.
void spend(TableReadBudget& budget, const PackageLimits& limits, const MarkupNode& table) {
    for (const Node& row : table.named("tr")) {
        budget.spend(static_cast<long long>(row->named("tc").size()), limits);
    }
}

std::vector<double> columnWidths(const MarkupNode& table) {
    std::vector<double> widths;
    const Node grid = table.child("tblGrid");
    if (!grid) return widths;
    for (const Node& column : grid->named("gridCol")) {
        if (const auto width = number(column->attr("w"))) widths.push_back(*width / emuPerPoint);
    }
    return widths;
}

std::optional<std::vector<TableCellBorder>> borders(const ReaderCore& reader, const MarkupNode& properties,
                                                    std::string_view part) {
    std::vector<TableCellBorder> borders;
    for (const auto& [name, edge] : edgeElements) {
        const Node line = drawingMLChild(properties, name);
        if (!line) continue;
        borders.push_back(TableCellBorder{
            .edge = edge,
            .stroke = readStroke(reader, line, part),
            .isExplicitlyNone = drawingMLChild(*line, "noFill") != nullptr,
            .rawXML = CanonicalText(line->xml()),
        });
    }
    if (borders.empty()) return std::nullopt;
    return borders;
}

void reportUnreadCellProperties(const ReaderCore& reader, const MarkupNode& properties, std::string_view part) {
    for (const Node& child : properties.children()) {
        const bool read = child->isA() && std::find(readCellProperties.begin(), readCellProperties.end(),
                                                    child->name()) != readCellProperties.end();
        if (read) continue;
        warn(reader, SlideWarning::Code::uninterpretedFormatting, part, child->name(),
             "セルの個別辺・追加書式を原本で保持します");
    }
}

TableCell cell(const ReaderCore& reader, const MarkupNode& element, const Relationships& rels, std::string_view part) {
    const Node properties = element.child("tcPr");
    auto fill = properties ? readFill(reader, properties, part) : std::nullopt;
    const Node leftLine = properties ? properties->child("lnL") : nullptr;
    auto border = leftLine ? readStroke(reader, leftLine, part) : std::nullopt;
    const bool continuation = trueOnlyFlag(element.attr("hMerge")) || trueOnlyFlag(element.attr("vMerge"));
    TableCell cell = TableCell::withText("", TextStyle(), std::move(fill), std::move(border), std::nullopt,
                                         integer(element.attr("rowSpan")).value_or(1),
                                         integer(element.attr("gridSpan")).value_or(1), continuation);
    if (const Node body = element.child("txBody")) cell.text = readTextBody(reader, body, rels, part);
    if (!properties) return cell;
    // A cell's vertical anchor is a cell property, not one of its text body.
    if (const auto anchor = properties->attr("anchor")) {
        if (const auto alignment = fromString<VerticalAlignment>(*anchor)) cell.text.verticalAlignment = *alignment;
    }
    cell.insets = boxInsets(*properties, cellInsetKeys);
    cell.borders = borders(reader, *properties, part);
    reportUnreadCellProperties(reader, *properties, part);
    return cell;
}

}  // namespace

Table readTable(const ReaderCore& reader, const Node& tableElement, const Relationships& rels, std::string_view part) {
    // No table element reads as a table without a grid.
    if (!tableElement) throw SlideError::corruptedPackage("表の列数が不整合です");
    spend(*reader.tableBudget, reader.options.limits, *tableElement);
    Table table{.columnWidths = columnWidths(*tableElement)};
    for (const Node& rowElement : tableElement->named("tr")) {
        table.rowHeights.push_back(number(rowElement->attr("h")).value_or(0) / emuPerPoint);
        std::vector<TableCell> row;
        for (const Node& cellElement : rowElement->named("tc")) row.push_back(cell(reader, *cellElement, rels, part));
        table.rows.push_back(std::move(row));
    }

    const auto matchesGrid = [&](const std::vector<TableCell>& row) { return row.size() == table.columnWidths.size(); };
    if (table.columnWidths.empty() || !std::all_of(table.rows.begin(), table.rows.end(), matchesGrid)) {
        throw SlideError::corruptedPackage("表の列数が不整合です");
    }

    if (const Node properties = tableElement->child("tblPr")) {
        if (!properties->attributes.empty()) {
            warn(reader, SlideWarning::Code::uninterpretedFormatting, part, "tblPr",
                 "表スタイルの適用フラグを原本で保持します");
        }
        if (const Node style = properties->child("tableStyleId")) table.styleID = CanonicalText(style->text());
    }
    return table;
}

}  // namespace SlidePPTX
