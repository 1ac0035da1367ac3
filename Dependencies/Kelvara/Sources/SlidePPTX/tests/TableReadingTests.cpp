/*
 * Checks how readTable turns table markup into a Table: column widths, row heights, merged cells,
 * borders, fills and cell text. The markup comes from a slide built into a test deck or from
 * MarkupNode::fragment, and the tests compare the returned table, the warnings gathered on the
 * reader or the SlideError that was thrown. Warnings and the count of cells both live on the
 * reader and add up from one call to the next, so tests that compare exact warnings or counts
 * start from a new reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "SlideErrorMatching.hpp"
#include "TableReading.hpp"
#include "TextReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

using Lines = std::vector<std::string>;

const SlideError budgetExceeded = SlideError::limitExceeded("PPTX tableセル数");
// One error stands for a column without a usable width, a row that does not fill the grid, an
// empty grid and a null table node.
const SlideError gridMismatch = SlideError::corruptedPackage("表の列数が不整合です");

/// A table of `rows` rows of `columns` empty cells on a grid of `columns` one-inch columns.
std::string tableXML(int rows, int columns) {
    std::string xml = "<a:tbl><a:tblGrid>";
    for (int column = 0; column < columns; ++column) xml += R"(<a:gridCol w="914400"/>)";
    xml += "</a:tblGrid>";
    // With zero rows the result is a grid without cells, which costs nothing from the cell budget.
    for (int row = 0; row < rows; ++row) {
        xml += R"(<a:tr h="370840">)";
        for (int column = 0; column < columns; ++column) xml += "<a:tc/>";
        xml += "</a:tr>";
    }
    return xml + "</a:tbl>";
}

// Leaves the other limits at their defaults, so a table of a few cells is enough to reach the
// limit under test.
PackageLimits cellLimit(std::int64_t cells) {
    PackageLimits limits;
    limits.maxTableCells = cells;
    return limits;
}

TEST(TableReading, ReadsATableOfTheDeckInBothConformanceClasses) {
    // Merged-away positions still have their own a:tc, so both rows hold three cells and agree
    // with the three grid columns. The gridSpan of 2 does not count as an extra cell.
    const std::string frame =
        R"(<p:graphicFrame><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table">)"
        R"(<a:tbl><a:tblPr firstRow="1" bandRow="1"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>)"
        R"(<a:tblGrid><a:gridCol w="914400"/><a:gridCol w="914400"/><a:gridCol w="914400"/></a:tblGrid>)"
        R"(<a:tr h="370840"><a:tc gridSpan="2"><a:txBody><a:bodyPr/><a:p><a:r><a:rPr lang="ja-JP"/><a:t>見出し</a:t></a:r></a:p></a:txBody>)"
        R"(<a:tcPr marL="0"><a:lnB><a:noFill/></a:lnB></a:tcPr></a:tc>)"
        R"(<a:tc hMerge="1"/><a:tc rowSpan="2"><a:txBody><a:p><a:r><a:hlinkClick r:id="rId3"/><a:t>次</a:t></a:r></a:p></a:txBody></a:tc></a:tr>)"
        R"(<a:tr><a:tc hMerge="yes"/><a:tc><a:tcPr><a:cell3D/></a:tcPr></a:tc><a:tc vMerge="true"/></a:tr>)"
        R"(</a:tbl></a:graphicData></a:graphic></p:graphicFrame>)";
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "transitional");
        // The empty braces keep the default limits. The frame becomes part of the slide, which is
        // why the table can be looked up in the slide's tree.
        const PPTXReader reader = linkedDeckReader(strict, {}, frame);
        const Node tableElement = reader.tree(slidePart)->descendants("tbl").front();

        // The slide's relationships are passed, so an unknown id cannot be the reason for the
        // missing link on the third cell below.
        const Table table = readTable(reader, tableElement, reader.package.relationships(slidePart), slidePart);

        // Widths are in points: 914400 EMU / 12700 = 72.
        EXPECT_EQ(table.columnWidths, (std::vector<double>{72, 72, 72}));
        // 370840 / 12700 = 29.2. The second a:tr has no h attribute, which reads as 0.
        EXPECT_EQ(table.rowHeights, (std::vector<double>{29.2, 0}));
        EXPECT_EQ(table.styleID, CanonicalText("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"));
        // Cells are joined by tabs and rows by a newline. Merge continuations count as empty
        // cells, so the second row is two tabs.
        EXPECT_EQ(table.plainText(), "見出し\t\t次\n\t\t");
        ASSERT_EQ(table.rows.size(), 2u);

        const TableCell& heading = table.rows[0][0];
        EXPECT_EQ(heading.columnSpan, 2);
        EXPECT_EQ(heading.rowSpan, 1);
        EXPECT_FALSE(heading.isMergeContinuation);
        EXPECT_EQ(heading.text.paragraphs.at(0).runs.at(0).style.language, CanonicalText("ja-JP"));
        // marL="0" is given. Once one margin is present the other sides are filled with the
        // defaults, 3.6 points above and below and 7.2 at the right.
        EXPECT_EQ(heading.insets, (Insets{.top = 3.6, .left = 0, .bottom = 3.6, .right = 7.2}));
        // The single border stays empty because the one edge given is an explicit "no line" and
        // has no stroke.
        EXPECT_EQ(heading.border, std::nullopt);
        ASSERT_TRUE(heading.borders.has_value());
        // An assertion that stops the test, since front() on an empty list would be undefined.
        ASSERT_EQ(heading.borders->size(), 1u);
        const TableCellBorder& bottom = heading.borders->front();
        EXPECT_EQ(bottom.edge, TableCellBorder::Edge::bottom);
        EXPECT_EQ(bottom.stroke, std::nullopt);
        EXPECT_TRUE(bottom.isExplicitlyNone);
        EXPECT_NE(bottom.rawXML.str().find("lnB"), std::string::npos);

        EXPECT_TRUE(table.rows[0][1].isMergeContinuation);
        EXPECT_EQ(table.rows[0][2].rowSpan, 2);
        // A hyperlink outside the run properties is no run hyperlink.
        EXPECT_EQ(table.rows[0][2].text.paragraphs.at(0).runs.at(0).link, std::nullopt);
        EXPECT_FALSE(table.rows[1][0].isMergeContinuation) << "hMerge yes is not true";
        // Without a margin attribute the insets stay absent instead of taking the defaults, so
        // "not given" can be told from "given as the default".
        EXPECT_EQ(table.rows[1][1].insets, std::nullopt);
        EXPECT_EQ(table.rows[1][1].borders, std::nullopt);
        EXPECT_TRUE(table.rows[1][2].isMergeContinuation);

        // A cell without text keeps the empty text of a new cell.
        EXPECT_EQ(table.rows[1][0].text, TableCell::withText("").text);
        // The two flags on tblPr give one warning, and it comes after the warning of the cell
        // although tblPr stands first in the markup.
        EXPECT_EQ(warningLines(reader), (Lines{
                                            "uninterpretedFormatting cell3D セルの個別辺・追加書式を原本で保持します",
                                            "uninterpretedFormatting tblPr 表スタイルの適用フラグを原本で保持します",
                                        }));
    }
}

TEST(TableReading, CellPropertiesAreHandedOnInOrder) {
    const PPTXReader reader = linkedDeckReader();
    const Table table = readTable(
        reader,
        MarkupNode::fragment(
            R"(<a:tbl xmlns:x="urn:other"><a:tblGrid><a:gridCol w="12700"/></a:tblGrid><a:tr><a:tc rowSpan="0" gridSpan="99999999999999999999">)"
            R"(<a:txBody><a:p><a:r><a:rPr kern="0"/></a:r></a:p></a:txBody>)"
            R"(<a:tcPr marT="12700" marB="inf"><a:lnBlToTr w="12700"/><a:lnL w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:lnL>)"
            R"(<x:lnR/><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:extLst/></a:tcPr></a:tc></a:tr></a:tbl>)"),
        {}, slidePart);
    const TableCell& cell = table.rows.at(0).at(0);
    // A zero span is kept as read and not raised to 1.
    EXPECT_EQ(cell.rowSpan, 0);
    // The gridSpan is too large for a 64-bit integer, so it counts as missing and the default of 1
    // applies.
    EXPECT_EQ(cell.columnSpan, 1);
    // marT is 12700 / 12700 = 1 point. The infinite marB is treated like a missing margin and
    // becomes 3.6.
    EXPECT_EQ(cell.insets, (Insets{.top = 1, .left = 7.2, .bottom = 3.6, .right = 7.2}));
    ASSERT_TRUE(cell.borders.has_value());
    // Two borders and not three: lnR is in the urn:other namespace, so it is no border and turns
    // up in the warnings under its local name.
    ASSERT_EQ(cell.borders->size(), 2u);
    // lnBlToTr stands before lnL in the markup, yet the left edge comes first in the list.
    EXPECT_EQ((*cell.borders)[0].edge, TableCellBorder::Edge::left);
    EXPECT_FALSE((*cell.borders)[0].isExplicitlyNone);
    EXPECT_EQ((*cell.borders)[1].edge, TableCellBorder::Edge::bottomLeftToTopRight);
    EXPECT_EQ(cell.fill, Fill::solid(Color::rgb("FFFFFF")));
    // Here the single border equals the stroke of the left edge, the one with both a width and a
    // color.
    ASSERT_TRUE(cell.border.has_value());
    EXPECT_EQ(cell.border->width, 1.0);
    EXPECT_EQ((*cell.borders)[0].stroke, cell.border);
    ASSERT_TRUE((*cell.borders)[1].stroke.has_value());
    EXPECT_EQ((*cell.borders)[1].stroke->width, 1.0);
    EXPECT_EQ(table.rowHeights, (std::vector<double>{0}));
    EXPECT_EQ(table.styleID, std::nullopt);
    // The cell's text first, then the cell-property children the model does not hold.
    EXPECT_EQ(warningLines(reader), (Lines{
                                        "uninterpretedFormatting kern 未対応の文字属性を原本で保持します",
                                        "uninterpretedFormatting lnR セルの個別辺・追加書式を原本で保持します",
                                        "uninterpretedFormatting extLst セルの個別辺・追加書式を原本で保持します",
                                    }));
}

TEST(TableReading, TheCellAnchorSetsItsTextsVerticalAlignment) {
    // A missing anchor and an unknown one such as "dist" both leave the alignment absent, so
    // neither is mistaken for top.
    const struct {
        std::string properties;
        std::optional<VerticalAlignment> expected;
    } cases[] = {
        {R"(<a:tcPr anchor="t"/>)", VerticalAlignment::top},
        {R"(<a:tcPr anchor="ctr"/>)", VerticalAlignment::center},
        {R"(<a:tcPr anchor="b"/>)", VerticalAlignment::bottom},
        {"<a:tcPr/>", std::nullopt},
        {R"(<a:tcPr anchor="dist"/>)", std::nullopt},
    };
    const PPTXReader reader = linkedDeckReader();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.properties);
        const Table table =
            readTable(reader,
                      MarkupNode::fragment(R"(<a:tbl><a:tblGrid><a:gridCol w="914400"/></a:tblGrid><a:tr><a:tc>)"
                                           R"(<a:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></a:txBody>)" +
                                           test.properties + "</a:tc></a:tr></a:tbl>"),
                      {}, slidePart);
        EXPECT_EQ(table.rows.at(0).at(0).text.verticalAlignment, test.expected);
    }
}

TEST(TableReading, TheCellBudgetIsSharedByEveryTableOfARead) {
    const PPTXReader reader = linkedDeckReader(false, cellLimit(4));
    // The copy shares the cell count with the original. If copying reset it, the second table
    // below would be accepted.
    const PPTXReader copy = reader;
    // 2 x 2 = 4 cells use up the limit of 4 exactly, and reaching the limit is still allowed.
    EXPECT_EQ(readTable(reader, MarkupNode::fragment(tableXML(2, 2)), {}, slidePart).rows.size(), 2u);
    EXPECT_EQ(slideErrorOf([&] { readTable(copy, MarkupNode::fragment(tableXML(2, 2)), {}, slidePart); }),
              budgetExceeded);
    // A table without rows asks for no cells, so it passes even when the budget is used up.
    EXPECT_EQ(slideErrorOf([&] { readTable(copy, MarkupNode::fragment(tableXML(0, 1)), {}, slidePart); }),
              std::nullopt);

    const PPTXReader wide = linkedDeckReader(false, cellLimit(4));
    EXPECT_EQ(slideErrorOf([&] { readTable(wide, MarkupNode::fragment(tableXML(1, 5)), {}, slidePart); }),
              budgetExceeded);

    // The rows before the one that passes the limit stay counted.
    const PPTXReader tall = linkedDeckReader(false, cellLimit(4));
    // The first row brings the count to 3. The second would make it 6, above 4, so it is refused
    // and not added.
    EXPECT_EQ(slideErrorOf([&] { readTable(tall, MarkupNode::fragment(tableXML(3, 3)), {}, slidePart); }),
              budgetExceeded);
    EXPECT_EQ(tall.tableBudget->used, 3);
}

TEST(TableReading, TheBudgetIsSpentBeforeAnyCellIsRead) {
    // The cells would report their broken hyperlinks, but the table is refused for its size first.
    const PPTXReader reader = linkedDeckReader(false, cellLimit(3));
    const std::string brokenCell =
        R"(<a:tc><a:txBody><a:p><a:r><a:rPr><a:hlinkClick r:id="rId9"/></a:rPr></a:r></a:p></a:txBody></a:tc>)";
    const Node tableElement =
        MarkupNode::fragment(R"(<a:tbl><a:tblGrid><a:gridCol w="1"/><a:gridCol w="1"/></a:tblGrid><a:tr>)" +
                             brokenCell + brokenCell + "</a:tr><a:tr>" + brokenCell + brokenCell + "</a:tr></a:tbl>");
    // The first row's two cells fit into the limit of 3. A reader that handled each row right
    // after counting it would already have reported their links, so the empty warnings show that
    // counting ends first.
    EXPECT_EQ(slideErrorOf([&] { readTable(reader, tableElement, {}, slidePart); }), budgetExceeded);
    EXPECT_TRUE(reader.warnings->result().empty());

    // The counter-check: with the default limits the same table is read, and its four equal
    // warnings are merged into one line with a count.
    const PPTXReader roomy = linkedDeckReader();
    EXPECT_EQ(slideErrorOf([&] { readTable(roomy, tableElement, {}, slidePart); }), std::nullopt);
    EXPECT_EQ(
        warningLines(roomy),
        std::vector<std::string>{"unsupportedContent hlinkClick 参照先のないテキストリンクを原本に保持します ×4"});
}

TEST(TableReading, GridAndRowsMustAgree) {
    // Three cells match the three grid columns, so in the first two cases the bad width alone
    // causes the error.
    const std::string row3 = "<a:tr><a:tc/><a:tc/><a:tc/></a:tr>";
    struct Case {
        std::string name, xml;
    };
    // The short row is put in by replacing the 8 characters of the closing tag with a row of one
    // cell and the same tag again.
    const std::vector<Case> cases = {
        {"a column without width",
         R"(<a:tbl><a:tblGrid><a:gridCol w="914400"/><a:gridCol/><a:gridCol w="914400"/></a:tblGrid>)" + row3 +
             "</a:tbl>"},
        {"a column of infinite width",
         R"(<a:tbl><a:tblGrid><a:gridCol w="914400"/><a:gridCol w="inf"/><a:gridCol w="914400"/></a:tblGrid>)" + row3 +
             "</a:tbl>"},
        {"a row short of the grid",
         tableXML(0, 3).replace(tableXML(0, 3).find("</a:tbl>"), 8, "<a:tr><a:tc/></a:tr></a:tbl>")},
        {"no grid and no rows", "<a:tbl/>"},
        {"an empty grid", "<a:tbl><a:tblGrid/></a:tbl>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PPTXReader reader = linkedDeckReader();
        EXPECT_EQ(slideErrorOf([&] { readTable(reader, MarkupNode::fragment(c.xml), {}, slidePart); }), gridMismatch);
    }
    const PPTXReader reader = linkedDeckReader();
    // A null node is reported like an empty grid and is not dereferenced.
    EXPECT_EQ(slideErrorOf([&] { readTable(reader, nullptr, {}, slidePart); }), gridMismatch);
    // Columns without rows are a valid, empty table. It is the grid that must not be empty.
    EXPECT_EQ(readTable(reader, MarkupNode::fragment(tableXML(0, 2)), {}, slidePart).rows.size(), 0u);
}

TEST(TableReading, ATableBeyondTheDefaultBudgetFailsCleanly) {
    // 1001 rows of 1000 cells: over the default million without running out of XML nodes.
    std::string row = "<a:tr>";
    for (int cell = 0; cell < 1000; ++cell) row += "<a:tc/>";
    row += "</a:tr>";
    // The grid has one column for rows of 1000 cells. The expected error is still the budget one,
    // so the budget is checked before the rows are compared with the grid.
    std::string xml = "<a:tbl><a:tblGrid><a:gridCol w=\"1\"/></a:tblGrid>";
    // A row is 7013 characters, so the whole text is about 7 million. Reserving it once avoids
    // repeated copying while the rows are appended.
    xml.reserve(xml.size() + row.size() * 1001 + 16);
    for (int index = 0; index < 1001; ++index) xml += row;
    xml += "</a:tbl>";
    const PPTXReader reader = linkedDeckReader();
    EXPECT_EQ(slideErrorOf([&] { readTable(reader, MarkupNode::fragment(xml), {}, slidePart); }), budgetExceeded);
    // 1000 rows of 1000 cells fill the budget exactly, and the refused last row is not counted.
    EXPECT_EQ(reader.tableBudget->used, 1'000'000);
}

}  // namespace
}  // namespace SlidePPTX
