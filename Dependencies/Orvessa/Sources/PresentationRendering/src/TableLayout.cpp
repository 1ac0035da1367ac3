/*
 * Grows the rows of a slide's tables until the measured text of their cells fits, then re-places
 * the cells. resolve works on a copy of the slide's nodes: it groups cell indexes by table ID,
 * checks each table with isValid and passes it to resolveTable, which edits the copied nodes and
 * adds notices. The order matters, because resolveTable uses rows and spans as indexes without
 * checking them again. A table that fails a check keeps its stored sizes, and the rest are still
 * resolved.
 */
#include "Orvessa/PresentationRendering/TableLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Text/FontKey.hpp"
#include "TextBoxGeometry.hpp"
#include "TextMeasurement.hpp"

namespace Orvessa::PresentationRendering::TableLayout {

namespace {

using PresentationModel::LayoutNode;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutTable;
using PresentationModel::LayoutTransform;

namespace TableLayoutTexts {
constexpr const char* duplicateID = "表のIDが重複しているため、行高を解決できません。";
constexpr const char* invalidRows = "表の行情報が不正なため、保存寸法で描画します。";
constexpr const char* cellBeyondLimit = "文字に必要な表の高さが上限を超えるため、該当セルの行高を拡張できません。";
constexpr const char* placementInvalid = "表の拡張後の座標が不正なため、保存寸法で描画します。";
// The stored height, an arrow and the new height go between this and grownSuffix.
constexpr const char* grownPrefix = "表の文字とセル余白に合わせて行高を拡張しました（";
constexpr const char* grownSuffix = " pt）。使用フォントによって原本の表示と差が出る場合があります。";
constexpr const char* outsideSlide = "行高の拡張後の表がスライドの外にはみ出します。スライドの境界でクリップします。";
}  // namespace TableLayoutTexts

// A scale factor below this counts as unusable, and the cell is then left unmeasured.
constexpr double minCellTextScale = 1e-6;

double sum(const std::vector<double>& values, std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t i = from; i < to; ++i) total += values[i];
    return total;
}

// The indexes must point at nodes that have a tableCell, as it is dereferenced unchecked; resolve
// collects only such nodes.
bool isValid(const LayoutTable& table, const std::vector<LayoutNode>& nodes, const std::vector<std::size_t>& cells) {
    if (!std::isfinite(table.width) || !(table.width > 0) || table.rowHeights.empty()) return false;
    for (double height : table.rowHeights) {
        if (!std::isfinite(height) || !(height > 0)) return false;
    }
    // Finite heights can still add up to infinity, which this comparison also rejects.
    if (!(sum(table.rowHeights, 0, table.rowHeights.size()) <= unconstrainedLength)) return false;
    const auto rows = static_cast<std::int64_t>(table.rowHeights.size());
    for (std::size_t index : cells) {
        const PresentationModel::LayoutTableCell& cell = *nodes[index].tableCell;
        // The span is compared with the rows left rather than added to the row, so a huge span
        // cannot overflow. With 3 rows, a cell in row 2 may span only 1.
        if (cell.row < 0 || cell.row >= rows || cell.rowSpan < 1 || cell.rowSpan > rows - cell.row ||
            !std::isfinite(cell.columnOffset)) {
            return false;
        }
    }
    return true;
}

// The height the cell's text needs in node units; none when the cell is not measured.
std::optional<double> neededHeight(const LayoutNode& cell) {
    if (!cell.text) return std::nullopt;
    const LayoutSize scale = cell.textScale.value_or(LayoutSize{1, 1});
    auto usable = [](double factor) { return std::isfinite(factor) && factor >= minCellTextScale; };
    if (!usable(scale.width) || !usable(scale.height)) return std::nullopt;
    // Text is measured in scaled units: a cell 100 wide at scale 0.5 is measured at 50. boxHolding
    // gets the same scale to lead back to node units.
    const std::optional<LayoutSize> needed =
        measureForGrowth(*cell.text, cell.size.width * scale.width, cell.sourceElementID);
    if (!needed) return std::nullopt;
    return boxHolding(*cell.text, *needed, scale).height;
}

// Grows the rows of one valid table and re-places its cells; notices in the order they arise.
void resolveTable(const LayoutTable& table, const LayoutSlide& slide, const std::vector<std::size_t>& cells,
                  std::vector<LayoutNode>& nodes, std::vector<RenderNotice>& notices) {
    // Cells with fewer spanned rows go first, so a spanning cell adds only what its rows still
    // lack. With rows 20 and 20, a single cell needing 30 and a spanning one needing 45 give 30
    // and 20; the other order would give 30 and 25.
    std::vector<std::size_t> order = cells;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return nodes[a].tableCell->rowSpan < nodes[b].tableCell->rowSpan;
    });
    std::vector<double> heights = table.rowHeights;
    for (std::size_t index : order) {
        const std::optional<double> need = neededHeight(nodes[index]);
        if (!need) continue;
        const auto first = static_cast<std::size_t>(nodes[index].tableCell->row);
        const auto end = first + static_cast<std::size_t>(nodes[index].tableCell->rowSpan);
        // Rows never shrink. A need that is NaN passes through max as NaN and is caught by the
        // next check.
        const double extra = std::max(*need - sum(heights, first, end), 0.0);
        // The limit applies to the whole table. A cell that would break it adds nothing, while
        // later cells may still grow their rows.
        if (!std::isfinite(*need) || !(sum(heights, 0, heights.size()) + extra <= unconstrainedLength)) {
            notices.push_back({table.id, TableLayoutTexts::cellBeyondLimit});
            continue;
        }
        // All the extra goes to the last spanned row: rows 20 and 20 with a need of 50 become 20
        // and 30.
        heights[end - 1] += extra;
    }
    // Exact comparison works here, since adding an extra of 0 leaves a height unchanged.
    if (heights == table.rowHeights) return;

    // Top edge of each row plus the bottom of the last: heights 20 and 30 give 0, 20, 50. The
    // additional entry lets offsets[end] work for a cell that reaches the last row.
    std::vector<double> offsets{0};
    for (double height : heights) offsets.push_back(offsets.back() + height);
    const double newHeight = offsets.back();
    const LayoutTransform placement = table.placement(newHeight);
    // Checked before a node is touched, so an unusable placement leaves the whole table as stored.
    if (!isUsablePlacement(placement)) {
        notices.push_back({table.id, TableLayoutTexts::placementInvalid});
        return;
    }
    // Unmeasured cells are included too, because a grown row above moves them and a grown row
    // within their span stretches them.
    for (std::size_t index : cells) {
        LayoutNode& cell = nodes[index];
        const auto row = static_cast<std::size_t>(cell.tableCell->row);
        const auto end = row + static_cast<std::size_t>(cell.tableCell->rowSpan);
        cell.size = {cell.size.width, offsets[end] - offsets[row]};
        cell.transform = placement.multiplied(LayoutTransform::translation(cell.tableCell->columnOffset, offsets[row]));
        cell.imageFallbackAssetID.reset();
    }
    notices.push_back({table.id, TableLayoutTexts::grownPrefix +
                                     decimalDescription(sum(table.rowHeights, 0, table.rowHeights.size())) + " → " +
                                     decimalDescription(newHeight) + TableLayoutTexts::grownSuffix});
    if (reachesOutside(placement, {table.width, newHeight}, slide.size)) {
        notices.push_back({table.id, TableLayoutTexts::outsideSlide});
    }
}

}  // namespace

ResolvedNodes resolve(const LayoutSlide& slide) {
    // The copy keeps the node order, so indexes gathered from slide.nodes also hold in
    // resolved.nodes.
    ResolvedNodes resolved{slide.nodes, {}};
    if (!slide.tables || slide.tables->empty()) return resolved;
    std::map<std::string, std::vector<std::size_t>> cellsByTable;
    for (std::size_t i = 0; i < slide.nodes.size(); ++i) {
        if (slide.nodes[i].tableCell) cellsByTable[slide.nodes[i].tableCell->tableID].push_back(i);
    }
    std::set<std::string> seen;
    for (const LayoutTable& table : *slide.tables) {
        // Cells are found by table ID, so a second table with the same ID would re-place the cells
        // of the first. The first one wins.
        if (!seen.insert(table.id).second) {
            resolved.notices.push_back({table.id, TableLayoutTexts::duplicateID});
            continue;
        }
        // A table without cells gets an empty list here and comes out unchanged.
        const std::vector<std::size_t>& cells = cellsByTable[table.id];
        if (!isValid(table, resolved.nodes, cells)) {
            resolved.notices.push_back({table.id, TableLayoutTexts::invalidRows});
            continue;
        }
        resolveTable(table, slide, cells, resolved.nodes, resolved.notices);
    }
    return resolved;
}

}  // namespace Orvessa::PresentationRendering::TableLayout
