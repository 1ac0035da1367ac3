// A table element as one rectangle node per drawn cell on the table's grid,
// each with its own fill, border and text. Table styles are not applied: only
// what the cells state is drawn.
#include <cmath>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

#include "Builder.hpp"

namespace Orvessa::PresentationLayout {

namespace {

bool isPositiveLength(double value) {
    return std::isfinite(value) && value > 0;
}

double sum(const std::vector<double>& lengths, std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t i = from; i < to; ++i) total += lengths[i];
    return total;
}

}  // namespace

PM::LayoutSize Builder::tableSize(const SlideCore::Table& table, const std::string& id) const {
    const auto grid = [&] { return PM::LayoutError::invalidGeometry("表 " + id); };
    if (table.columnWidths.empty() || table.rowHeights.empty() || table.rowHeights.size() != table.rows.size()) {
        throw grid();
    }
    for (const auto* lengths : {&table.columnWidths, &table.rowHeights}) {
        if (!std::all_of(lengths->begin(), lengths->end(), isPositiveLength)) throw grid();
    }
    for (const auto& row : table.rows) {
        if (row.size() != table.columnWidths.size()) throw grid();
    }
    const double width = sum(table.columnWidths, 0, table.columnWidths.size());
    const double height = sum(table.rowHeights, 0, table.rowHeights.size());
    if (!std::isfinite(width) || !std::isfinite(height) || width > 1000000 || height > 1000000) {
        throw PM::LayoutError::invalidGeometry("表の寸法 " + id);
    }
    return {width, height};
}

void Builder::appendTable(const SlideCore::Table& table, const SlideCore::Element& element,
                          const PM::LayoutTransform& transform, PM::LayoutTextReflection reflection) {
    const std::string id = element.id.str();
    if (table.styleID) {
        warn("layout.tableStyle", "表テーマの書式は未解決です。直接指定のセル書式を表示します。", id);
    }
    const auto columns = static_cast<std::int64_t>(table.columnWidths.size());
    const auto rows = static_cast<std::int64_t>(table.rowHeights.size());
    double y = 0;
    for (std::int64_t r = 0; r < rows; ++r) {
        double x = 0;
        for (std::int64_t c = 0; c < columns; ++c) {
            Platform::checkCancellation();
            const SlideCore::TableCell& cell = table.rows[r][c];
            const double cellX = x;
            x += table.columnWidths[c];
            if (cell.isMergeContinuation) continue;
            if (cell.columnSpan < 1 || cell.rowSpan < 1 || cell.columnSpan > columns - c || cell.rowSpan > rows - r) {
                throw PM::LayoutError::invalidGeometry("表の結合範囲 " + id);
            }
            SlideCore::TextBody body = cell.text;
            if (cell.insets) body.insets = cell.insets;

            PM::LayoutNode node;
            node.id = id + "/" + std::to_string(r) + "/" + std::to_string(c);
            node.sourceElementID = id;
            node.name = element.name.str();
            node.size = {sum(table.columnWidths, c, c + cell.columnSpan), sum(table.rowHeights, r, r + cell.rowSpan)};
            node.transform = transform.multiplied(PM::LayoutTransform::translation(cellX, y));
            node.content = PM::LayoutContent::shape(PM::LayoutShape::rectangle);
            node.fill = color(cell.fill, PM::LayoutColor::white, id);
            node.stroke = stroke(cell.border, id);
            if (cell.borders && !cell.borders->empty()) {
                warn("layout.tableBorders", "表の辺ごとの罫線は未対応です。従来の代表罫線で近似します。", id);
            }
            node.text = text(body, id, node.id);
            node.tableCell = PM::LayoutTableCell{id, r, cell.rowSpan, cellX};
            node.textReflection = reflection;
            node.gradient = gradient(cell.fill, id);
            add(std::move(node));
        }
        y += table.rowHeights[r];
    }
}

}  // namespace Orvessa::PresentationLayout
