// Patching an edited table into the a:tbl it was read from, cell by cell, so
// that what the model does not hold (cell extensions, 3-D settings, diagonal
// lines, unknown attributes) stays in place.
#include <SlidePPTX/PPTXWriter.hpp>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "TreeEditing.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr std::array<const char*, 4> edgeLines = {"lnL", "lnR", "lnT", "lnB"};

// The sequence of table cell properties.
const std::vector<std::string_view> cellPropertiesOrder = {
    "lnL",       "lnR",      "lnT",      "lnB",      "lnTlToBr", "lnBlToTr", "cell3D", "noFill",
    "solidFill", "gradFill", "blipFill", "pattFill", "grpFill",  "headers",  "extLst",
};

// What the schema puts before a table's style reference.
const std::vector<std::string_view> beforeTableStyle = {"noFill",   "solidFill", "gradFill",  "blipFill",
                                                        "pattFill", "grpFill",   "effectLst", "effectDag"};

bool sameGrid(const Table& table, const Table& original) {
    if (table.rows.size() != original.rows.size() || table.columnWidths.size() != original.columnWidths.size()) {
        return false;
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        if (table.rows[row].size() != original.rows[row].size()) return false;
    }
    return true;
}

}  // namespace

bool PPTXWriter::patchTable(const Table& table, const Table& original, MarkupNode& node, const std::string& path,
                            MarkupNode& rels, bool strict) {
    if (!sameGrid(table, original)) return false;
    const std::vector<MarkupNode::Pointer> rows = node.named("tr");
    const MarkupNode::Pointer grid = node.child("tblGrid");
    const std::vector<MarkupNode::Pointer> columns = grid ? grid->named("gridCol") : std::vector<MarkupNode::Pointer>{};
    if (rows.size() != table.rows.size() || columns.size() != table.columnWidths.size()) {
        throw SlideError::unsafeEdit("表の原本行列との対応が不明です");
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (table.columnWidths[column] != original.columnWidths[column]) {
            columns[column]->set("w", PPTXXML::emu(table.columnWidths[column]));
        }
    }

    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row < table.rowHeights.size() && row < original.rowHeights.size() &&
            table.rowHeights[row] != original.rowHeights[row]) {
            rows[row]->set("h", PPTXXML::emu(table.rowHeights[row]));
        }
        const std::vector<MarkupNode::Pointer> cells = rows[row]->named("tc");
        if (cells.size() != table.rows[row].size()) throw SlideError::unsafeEdit("表セルと原本の対応が不明です");
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const TableCell& cell = table.rows[row][column];
            const TableCell& source = original.rows[row][column];
            MarkupNode& tc = *cells[column];
            if (cell.borders != source.borders || cell.value != source.value || cell.formula != source.formula) {
                throw SlideError::unsafeEdit("個別罫線・型付きセル値・式の投影を変更できません");
            }
            if (cell.text != source.text) {
                const std::string text =
                    PPTXXML::text(cell.text, false, [&](const Link& link) { return linkID(link, rels, strict); });
                placeChild(tc, "txBody", MarkupNode::fragment(text, strict), {});
                warning(path, "txBody", "表セルの文字領域を再構成しました", FeatureID("TXT-002"));
            }
            if (cell.fill == source.fill && cell.border == source.border && cell.insets == source.insets) continue;

            MarkupNode::Pointer properties = tc.child("tcPr");
            if (!properties) {
                properties = MarkupNode::fragment("<a:tcPr/>", strict);
                placeChild(tc, "tcPr", properties, {"txBody"});
            }
            if (cell.fill != source.fill) {
                if (!writableFill(cell.fill) || !writableFill(source.fill)) {
                    throw SlideError::unsafeEdit("追加のセル塗りを変更できません");
                }
                properties->remove(fillElements);
                if (cell.fill) properties->content.emplace_back(MarkupNode::fragment(PPTXXML::fill(cell.fill), strict));
            }
            if (cell.border != source.border) {
                for (const char* edge : edgeLines) {
                    properties->replace(
                        edge, cell.border ? MarkupNode::fragment(PPTXXML::line(cell.border, edge), strict) : nullptr);
                }
            }
            if (cell.insets != source.insets) {
                const auto inset = [&](double Insets::*side) {
                    return cell.insets ? std::optional(PPTXXML::emu((*cell.insets).*side)) : std::nullopt;
                };
                properties->set("marL", inset(&Insets::left));
                properties->set("marR", inset(&Insets::right));
                properties->set("marT", inset(&Insets::top));
                properties->set("marB", inset(&Insets::bottom));
            }
            sortChildren(*properties, cellPropertiesOrder);
            warning(path, "tcPr", "表セルの指定書式を変更しました", FeatureID("TBL-001"));
        }
    }

    if (table.styleID != original.styleID) {
        MarkupNode::Pointer properties = node.child("tblPr");
        if (!properties) {
            properties = MarkupNode::fragment("<a:tblPr/>", strict);
            node.replace("tblPr", properties, true);
        }
        MarkupNode::Pointer style;
        if (table.styleID) {
            style = MarkupNode::fragment("<a:tableStyleId>" + escapeXML(table.styleID->str()) + "</a:tableStyleId>",
                                         strict);
        }
        if (style) {
            placeChild(*properties, "tableStyleId", style, beforeTableStyle);
        } else {
            properties->replace("tableStyleId", nullptr);
        }
    }
    return true;
}

}  // namespace SlidePPTX
