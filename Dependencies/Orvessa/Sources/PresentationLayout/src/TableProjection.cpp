#include "TableProjection.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Tasks.hpp>

#include "TextProjection.hpp"
#include "VisualProjection.hpp"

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

// What the builder can tell of a text's size without the renderer's fonts: a
// Latin character takes half its font size, a character from U+1000 on (CJK
// among them) the whole, and a line is 1.2 font sizes tall.
constexpr double narrowAdvance = 0.5;
constexpr double wideAdvance = 1;
constexpr double singleLine = 1.2;
constexpr double defaultCellFontSize = 18;

double advance(std::string_view text, double fontSize) {
    double width = 0;
    for (const char byte : text) {
        const auto unit = static_cast<unsigned char>(byte);
        if ((unit & 0xC0) == 0x80) continue;  // inside a character
        width += fontSize * (unit >= 0xE1 ? wideAdvance : narrowAdvance);
    }
    return width;
}

// Lines of a paragraph filled word by word in `available` points; a hard break starts a new line.
double estimatedLines(const PM::LayoutParagraph& paragraph, double available, bool wrap) {
    double lines = 1, line = 0, pendingSpace = 0;
    for (const PM::LayoutRun& run : paragraph.runs) {
        std::size_t start = 0;
        while (start <= run.text.size()) {
            const std::size_t end = std::min(run.text.find_first_of(" \n\v", start), run.text.size());
            const double word = advance(std::string_view(run.text).substr(start, end - start), run.fontSize);
            if (word > 0) {
                if (wrap && line > 0 && line + pendingSpace + word > available) {
                    ++lines;
                    line = 0;
                } else {
                    line += pendingSpace;
                }
                // A word longer than the line breaks inside itself.
                const double spill = wrap && available > 0 ? std::max(0.0, std::ceil(word / available) - 1) : 0;
                lines += spill;
                line += word - spill * available;
                pendingSpace = 0;
            }
            if (end == run.text.size()) break;
            if (run.text[end] == ' ') {
                pendingSpace += advance(" ", run.fontSize);
            } else {
                ++lines;
                line = 0;
                pendingSpace = 0;
            }
            start = end + 1;
        }
    }
    return lines;
}

double lineHeight(const PM::LayoutParagraph& paragraph) {
    double size = 0;
    for (const PM::LayoutRun& run : paragraph.runs) {
        if (!run.text.empty()) size = std::max(size, run.fontSize);
    }
    if (size <= 0 && paragraph.endRun) size = paragraph.endRun->fontSize;
    if (!(size > 0) || !std::isfinite(size)) size = defaultCellFontSize;
    if (paragraph.lineSpacingValue) {
        if (const auto* points = std::get_if<PM::LayoutSpacing::Points>(&paragraph.lineSpacingValue->value)) {
            if (points->value > 0 && std::isfinite(points->value)) return points->value;
        }
    }
    const double factor = paragraph.lineSpacing > 0 && std::isfinite(paragraph.lineSpacing) ? paragraph.lineSpacing : 1;
    return size * singleLine * factor;
}

// The height a cell's text and insets take in a column `width` points wide; at least one line.
double textHeight(const PM::LayoutText& text, double width) {
    double height = text.top + text.bottom;
    if (text.paragraphs.empty()) return height + defaultCellFontSize * singleLine;
    for (const PM::LayoutParagraph& paragraph : text.paragraphs) {
        const double available = width - text.left - text.right - paragraph.leftMargin;
        height += estimatedLines(paragraph, available, text.wrap) * lineHeight(paragraph) +
                  std::max(0.0, paragraph.spaceBefore) + std::max(0.0, paragraph.spaceAfter);
    }
    return height;
}

bool isSizedByText(double rowHeight) {
    return rowHeight == 0;
}

}  // namespace

SlideCore::Table withTextRowHeights(BuildContext& context, const SlideCore::Table& table, const std::string& id) {
    SlideCore::Table sized = table;
    const std::size_t columns = table.columnWidths.size();
    const bool isGrid =
        table.rowHeights.size() == table.rows.size() &&
        std::all_of(table.rows.begin(), table.rows.end(), [&](const auto& row) { return row.size() == columns; });
    if (!isGrid) return sized;  // tableSize refuses it
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (!isSizedByText(table.rowHeights[r])) continue;
        double height = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const SlideCore::TableCell& cell = table.rows[r][c];
            // A cell over several rows leaves its height to the rows it spans.
            if (cell.isMergeContinuation || cell.rowSpan != 1) continue;
            const std::size_t span = cell.columnSpan >= 1 && static_cast<std::size_t>(cell.columnSpan) <= columns - c
                                         ? static_cast<std::size_t>(cell.columnSpan)
                                         : 1;
            SlideCore::TextBody body = cell.text;
            if (cell.insets) body.insets = cell.insets;
            const std::string nodeID = id + "/" + std::to_string(r) + "/" + std::to_string(c);
            height = std::max(height,
                              textHeight(layoutText(context, body, id, nodeID), sum(table.columnWidths, c, c + span)));
        }
        if (!(height > 0) || !std::isfinite(height)) height = defaultCellFontSize * singleLine;
        sized.rowHeights[r] = height;
    }
    return sized;
}

PM::LayoutSize tableSize(const SlideCore::Table& table, const std::string& id) {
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

void appendTableCells(BuildContext& context, const SlideCore::Table& table, const SlideCore::Element& element,
                      const PM::LayoutTransform& transform, PM::LayoutTextReflection reflection) {
    const std::string id = element.id.str();
    if (table.styleID) {
        context.warn("layout.tableStyle", "表テーマの書式は未解決です。直接指定のセル書式を表示します。", id);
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
            node.fill = solidFillColor(context, cell.fill, PM::LayoutColor::white, id);
            node.stroke = layoutStroke(context, cell.border, id);
            if (cell.borders && !cell.borders->empty()) {
                context.warn("layout.tableBorders", "表の辺ごとの罫線は未対応です。従来の代表罫線で近似します。", id);
            }
            node.text = layoutText(context, body, id, node.id);
            node.tableCell = PM::LayoutTableCell{id, r, cell.rowSpan, cellX};
            node.textReflection = reflection;
            node.gradient = layoutGradient(context, cell.fill, id);
            context.add(std::move(node));
        }
        y += table.rowHeights[r];
    }
}

}  // namespace Orvessa::PresentationLayout
