/*
 * Carries the edits made to a table over into the markup it was read from. patchTable first makes
 * sure that the edited table, the original and the markup have the same shape, then walks columns,
 * rows and cells by index and passes each cell to patchCell. Changes are found by comparing the
 * two models, not the model with the markup, so a value nobody edited keeps its spelling in the
 * file. An edit that cannot be expressed throws, and changes already made to earlier cells are not
 * undone.
 */
#include "TablePatching.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "RelationshipWriting.hpp"
#include "TreeEditing.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The outer edges, which all receive the cell's one border value. The diagonals are not listed, so
// a border change leaves them alone.
constexpr std::array<const char*, 4> edgeLines = {"lnL", "lnR", "lnT", "lnB"};

// The sequence of table cell properties.
const std::vector<std::string_view> cellPropertiesOrder = {
    "lnL",       "lnR",      "lnT",      "lnB",      "lnTlToBr", "lnBlToTr", "cell3D", "noFill",
    "solidFill", "gradFill", "blipFill", "pattFill", "grpFill",  "headers",  "extLst",
};

// What the schema puts before a table's style reference.
const std::vector<std::string_view> beforeTableStyle = {"noFill",   "solidFill", "gradFill",  "blipFill",
                                                        "pattFill", "grpFill",   "effectLst", "effectDag"};

// The cell loops index both tables with the same row and column, so this has to hold before they
// run. Row heights are not compared here, which is why patchTable checks their bounds itself.
bool sameGrid(const Table& table, const Table& original) {
    if (table.rows.size() != original.rows.size() || table.columnWidths.size() != original.columnWidths.size()) {
        return false;
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        if (table.rows[row].size() != original.rows[row].size()) return false;
    }
    return true;
}

// The fill, outline and insets of a cell's tcPr, made when the cell has none.
void patchCellProperties(WriterCore& writer, const TableCell& cell, const TableCell& source, MarkupNode& tc,
                         const std::string& path, bool strict) {
    MarkupNode::Pointer properties = tc.child("tcPr");
    if (!properties) {
        properties = MarkupNode::fragment("<a:tcPr/>", strict);
        // A new tcPr goes behind the cell's text body, the one sibling named as coming before it.
        placeChild(tc, "tcPr", properties, {"txBody"});
    }
    if (cell.fill != source.fill) {
        // The old fill is checked as well as the new one, since it is about to be removed and one
        // that cannot be written would be lost.
        if (!writableFill(cell.fill) || !writableFill(source.fill)) {
            throw SlideError::unsafeEdit("追加のセル塗りを変更できません");
        }
        // Removing first keeps the cell at one fill element at most. The new one is appended at
        // the end and moved into place by the sort below; a cleared fill adds nothing.
        properties->remove(fillElements);
        if (cell.fill) properties->content.emplace_back(MarkupNode::fragment(PPTXXML::fill(cell.fill), strict));
    }
    if (cell.border != source.border) {
        // A border change rewrites all four edges from the same value, and a cleared border passes
        // null for each.
        for (const char* edge : edgeLines) {
            properties->replace(edge,
                                cell.border ? MarkupNode::fragment(PPTXXML::line(cell.border, edge), strict) : nullptr);
        }
    }
    if (cell.insets != source.insets) {
        // The margins are written as a group even if one side changed. A cell without insets
        // passes no value for any of the four.
        const auto inset = [&](double Insets::*side) {
            return cell.insets ? std::optional(PPTXXML::emu((*cell.insets).*side)) : std::nullopt;
        };
        properties->set("marL", inset(&Insets::left));
        properties->set("marR", inset(&Insets::right));
        properties->set("marT", inset(&Insets::top));
        properties->set("marB", inset(&Insets::bottom));
    }
    // Needed because a fill is appended: in a tcPr that already holds extLst, a new solidFill
    // lands behind it and has to move ahead to keep the schema's sequence.
    sortChildren(*properties, cellPropertiesOrder);
    writer.warning(path, "tcPr", "表セルの指定書式を変更しました", FeatureID("TBL-001"));
}

void patchCell(WriterCore& writer, const TableCell& cell, const TableCell& source, MarkupNode& tc,
               const std::string& path, MarkupNode& rels, bool strict) {
    // These are refused before this cell's markup is touched.
    if (cell.borders != source.borders || cell.value != source.value || cell.formula != source.formula) {
        throw SlideError::unsafeEdit("個別罫線・型付きセル値・式の投影を変更できません");
    }
    if (cell.text != source.text) {
        // The whole text body is generated again, even for a one-character edit. Each link in it
        // gets its id through linkID, which works on the relationships passed in as rels.
        const std::string text =
            PPTXXML::text(cell.text, false, [&](const Link& link) { return linkID(writer, link, rels, strict); });
        placeChild(tc, "txBody", MarkupNode::fragment(text, strict), {});
        writer.warning(path, "txBody", "表セルの文字領域を再構成しました", FeatureID("TXT-002"));
    }
    // Leaving here keeps a text-only edit from creating an empty tcPr and from reporting a
    // formatting change.
    if (cell.fill == source.fill && cell.border == source.border && cell.insets == source.insets) return;
    patchCellProperties(writer, cell, source, tc, path, strict);
}

void patchTableStyle(const Table& table, MarkupNode& node, bool strict) {
    MarkupNode::Pointer properties = node.child("tblPr");
    if (!properties) {
        properties = MarkupNode::fragment("<a:tblPr/>", strict);
        node.replace("tblPr", properties, true);
    }
    if (table.styleID) {
        // The style id is free text and is escaped before it goes into markup. Naming the elements
        // that precede it keeps an extLst behind it.
        placeChild(
            *properties, "tableStyleId",
            MarkupNode::fragment("<a:tableStyleId>" + escapeXML(table.styleID->str()) + "</a:tableStyleId>", strict),
            beforeTableStyle);
    } else {
        properties->replace("tableStyleId", nullptr);
    }
}

}  // namespace

bool patchTable(WriterCore& writer, const Table& table, const Table& original, MarkupNode& node,
                const std::string& path, MarkupNode& rels, bool strict) {
    // Has to stay ahead of every edit, because false tells the caller that the node is untouched.
    if (!sameGrid(table, original)) return false;
    const std::vector<MarkupNode::Pointer> rows = node.named("tr");
    const MarkupNode::Pointer grid = node.child("tblGrid");
    const std::vector<MarkupNode::Pointer> columns = grid ? grid->named("gridCol") : std::vector<MarkupNode::Pointer>{};
    // The markup can disagree with the model: readTable skips a gridCol without a numeric width,
    // so three such elements may have given two widths. Pairing by index would then change the
    // wrong column.
    if (rows.size() != table.rows.size() || columns.size() != table.columnWidths.size()) {
        throw SlideError::unsafeEdit("表の原本行列との対応が不明です");
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (table.columnWidths[column] != original.columnWidths[column]) {
            // Widths are points in the model and EMU in the file; 72 points are 914400 EMU.
            columns[column]->set("w", PPTXXML::emu(table.columnWidths[column]));
        }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Heights are compared only where both tables have one, so a shorter list leaves the
        // remaining rows as they are.
        if (row < table.rowHeights.size() && row < original.rowHeights.size() &&
            table.rowHeights[row] != original.rowHeights[row]) {
            rows[row]->set("h", PPTXXML::emu(table.rowHeights[row]));
        }
        const std::vector<MarkupNode::Pointer> cells = rows[row]->named("tc");
        if (cells.size() != table.rows[row].size()) throw SlideError::unsafeEdit("表セルと原本の対応が不明です");
        for (std::size_t column = 0; column < cells.size(); ++column) {
            patchCell(writer, table.rows[row][column], original.rows[row][column], *cells[column], path, rels, strict);
        }
    }
    if (table.styleID != original.styleID) patchTableStyle(table, node, strict);
    return true;
}

}  // namespace SlidePPTX
