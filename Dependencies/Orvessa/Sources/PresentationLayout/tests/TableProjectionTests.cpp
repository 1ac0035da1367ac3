/*
 * Checks how tables on a slide turn into layout nodes, one test per aspect: merged cells, slide
 * ownership, vertical anchors, grid validation, rows without a stored height, spans and cell
 * formatting. A test builds a table with grid(), alters a few cells, wraps it with tableElement()
 * and lays it out, or passes it to tableError() when only the failure matters. Cell nodes are then
 * looked up by an ID made of element, row and column, so "T/1/0" is the first cell of the second
 * row. The tests share no mutable state and can run in any order.
 */
#include <limits>

#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Table;
using SlideCore::TableCell;

// Each cell's text is its row index followed by its column index, so "10" is row 1, column 0. Row
// and cell counts follow from the two vectors, so the result is consistent until a test alters it.
Table grid(std::vector<double> widths, std::vector<double> heights) {
    Table table;
    table.columnWidths = std::move(widths);
    table.rowHeights = std::move(heights);
    for (std::size_t r = 0; r < table.rowHeights.size(); ++r) {
        std::vector<TableCell> row;
        for (std::size_t c = 0; c < table.columnWidths.size(); ++c) {
            row.push_back(TableCell::withText(std::to_string(r) + std::to_string(c)));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The default frame starts at (10, 20), which is why expected positions are column and row offsets
// added to those numbers. Its 100 by 40 size equals the sums of the {60, 40} by {10, 30} grid in
// the first test.
Element tableElement(Table table, SlideCore::Rect frame = {10, 20, 100, 40}) {
    Element element = shape("T", frame);
    element.kind = Element::Kind::table;
    element.fill.reset();
    element.table = std::move(table);
    return element;
}

// Empty when the layout succeeds, so EXPECT_FALSE on the result means the table was accepted.
std::optional<PM::LayoutError> tableError(Table table) {
    return layoutError([&] { layoutSlide({tableElement(std::move(table))}); });
}

TEST(TableProjection, MergedCellsSpanTheirColumnsAndKeepTheGrid) {
    Table table = grid({60, 40}, {10, 30});
    table.rows[0][0].columnSpan = 2;
    table.rows[0][1].isMergeContinuation = true;
    const PM::LayoutSlide slide = layoutSlide({tableElement(table)});

    // Four grid cells less the one marked as a continuation, which gets no node of its own.
    ASSERT_EQ(slide.nodes.size(), 3u);
    const PM::LayoutNode& merged = node(slide, "T/0/0");
    // The width is both spanned columns, 60 + 40; the height is the first row's alone.
    EXPECT_EQ(merged.size, (PM::LayoutSize{100, 10}));
    EXPECT_EQ(merged.transform.apply(0, 0), (PM::LayoutPoint{10, 20}));
    EXPECT_EQ(merged.tableCell, (PM::LayoutTableCell{"T", 0, 1, 0}));
    EXPECT_EQ(merged.sourceElementID, "T");
    EXPECT_EQ(merged.content, PM::LayoutContent::shape(PM::LayoutShape::rectangle));
    EXPECT_EQ(merged.text->paragraphs[0].runs[0].text, "00");
    // The merge above does not shift this cell: x is 10 + 60 and y is 20 + 10.
    EXPECT_EQ(node(slide, "T/1/1").transform.apply(0, 0), (PM::LayoutPoint{70, 30}));
    EXPECT_EQ(node(slide, "T/1/1").tableCell->columnOffset, 60);
    ASSERT_TRUE(slide.tables);
    EXPECT_EQ(slide.tables->at(0).rowHeights, (std::vector<double>{10, 30}));
    EXPECT_EQ(slide.extractedText, "00\t01\n10\t11") << "covered cells take part as their texts";
}

TEST(TableProjection, ASlideKeepsOnlyItsOwnTablesAndNodes) {
    const PM::LayoutDocument document =
        layout(deck({slide("S1", {tableElement(grid({50}, {10}))}), slide("S2", {shape("A")})}));
    ASSERT_TRUE(document.slides[0].tables);
    EXPECT_EQ(document.slides[0].tables->size(), 1u);
    // A slide without tables has no list at all, rather than an empty one.
    EXPECT_FALSE(document.slides[1].tables) << "the first slide's table stays on it";
    ASSERT_EQ(document.slides[1].nodes.size(), 1u);
    EXPECT_EQ(document.slides[1].nodes[0].id, "A");
}

TEST(TableProjection, EachCellKeepsItsOwnVerticalAnchor) {
    Table table = grid({50, 50, 50}, {30});
    table.rows[0][0].text.verticalAlignment = SlideCore::VerticalAlignment::center;
    table.rows[0][1].text.verticalAlignment = SlideCore::VerticalAlignment::bottom;
    const PM::LayoutSlide slide = layoutSlide({tableElement(table)});
    EXPECT_EQ(node(slide, "T/0/0").text->verticalAlignment, "ctr");
    EXPECT_EQ(node(slide, "T/0/1").text->verticalAlignment, "b");
    // This cell's alignment was left untouched, so "t" is the default and shows that its
    // neighbours' settings do not leak into it.
    EXPECT_EQ(node(slide, "T/0/2").text->verticalAlignment, "t");
}

TEST(TableProjection, GridsMustBeSound) {
    // NaN compares false with everything, so a check written only as "height is negative" would
    // let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Table extraCell = grid({50}, {10});
    extraCell.rows[0].push_back(TableCell{});
    Table extraRowHeight = grid({50}, {10});
    // grid() makes one row per height, so the mismatch has to be added afterwards: two heights,
    // one row.
    extraRowHeight.rowHeights.push_back(10);
    // The detail tells two kinds of failure apart: a malformed grid names just the table, while an
    // excessive total size has its own wording.
    const struct {
        const char* what;
        Table table;
        std::string detail;
    } cases[] = {
        {"a cell more than columns", extraCell, "表 T"},
        {"row heights and rows differ", extraRowHeight, "表 T"},
        {"no columns", grid({}, {10}), "表 T"},
        {"zero width", grid({0}, {10}), "表 T"},
        {"NaN height", grid({10}, {nan}), "表 T"},
        {"negative height", grid({10}, {-1}), "表 T"},
        {"infinite height", grid({10}, {std::numeric_limits<double>::infinity()}), "表 T"},
        {"one point too wide", grid({500000, 500001}, {10}), "表の寸法 T"},
    };
    for (const auto& c : cases) {
        auto error = tableError(c.table);
        // The assertion must come before error is dereferenced; it ends the whole test, so later
        // cases do not run after a missing error.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->detail(), c.detail) << c.what;
    }
    // Any tiny positive width such as this one passes, while zero is rejected above.
    EXPECT_FALSE(tableError(grid({0.001}, {10})));
    // The limit on the total is inclusive: 1000000 passes, and the 1000001 of the last case fails.
    EXPECT_FALSE(tableError(grid({500000, 500000}, {10})));
}

TEST(TableProjection, RowsStoredWithoutHeightAreAsTallAsTheirText) {
    // A height of 0 is valid and means the row is sized from its text, unlike the negative and
    // non-finite heights rejected above. The third row keeps its stored 12.
    Table table = grid({100, 40}, {0, 0, 12});
    table.rows[1][1] = TableCell::withText("a longer text that needs several lines here");
    // Insets of 10 and 20 differ from each other, and both enter the expected height below, so
    // dropping or doubling either one can show.
    table.rows[1][1].insets = SlideCore::Insets{10, 7.2, 20, 7.2};
    const PM::LayoutSlide slide = layoutSlide({tableElement(table)});

    const PM::LayoutNode& oneLine = node(slide, "T/0/0");
    const PM::LayoutText& text = *oneLine.text;
    const double fontSize = text.paragraphs.at(0).runs.at(0).fontSize;
    ASSERT_GT(fontSize, 0);
    EXPECT_GE(oneLine.size.height, text.top + fontSize + text.bottom) << "at least one line and the insets";
    EXPECT_LT(oneLine.size.height, text.top + 2 * fontSize + text.bottom) << "no more than one line";
    // Measured on the short "10" cell on purpose: it is tall only because its neighbour in the
    // narrow column wraps.
    const PM::LayoutNode& wrapped = node(slide, "T/1/0");
    EXPECT_GT(wrapped.size.height, 10 + 3 * fontSize + 20) << "the row takes its tallest cell's lines and insets";
    EXPECT_EQ(node(slide, "T/1/1").size.height, wrapped.size.height);
    EXPECT_EQ(node(slide, "T/2/0").size.height, 12);
    // Rows below must move down by the computed heights, not the stored zeros, starting from the
    // frame's top at 20.
    EXPECT_DOUBLE_EQ(node(slide, "T/2/0").transform.apply(0, 0).y, 20 + oneLine.size.height + wrapped.size.height);
    ASSERT_TRUE(slide.tables);
    EXPECT_EQ(slide.tables->at(0).rowHeights, (std::vector<double>{oneLine.size.height, wrapped.size.height, 12}));
}

TEST(TableProjection, SpansMustStayInsideTheGrid) {
    Table table = grid({10, 10}, {10, 10});
    // Starting at row 1, a span of 2 would end after row 3, but the grid has two rows.
    table.rows[1][0].rowSpan = 2;
    auto error = tableError(table);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), "表の結合範囲 T");

    Table covered = grid({10}, {10});
    covered.rows[0][0].isMergeContinuation = true;
    // A span of 0 covers nothing, yet it is accepted here because the cell is a continuation.
    covered.rows[0][0].rowSpan = 0;
    EXPECT_FALSE(tableError(covered)) << "a continuation cell is never checked";
}

TEST(TableProjection, CellFormattingIsTheCellsOwn) {
    Table table = grid({10, 10, 10}, {10});
    table.styleID = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
    table.rows[0][0].fill = SlideCore::Fill::solid(SlideCore::Color::rgb("FF0000"));
    table.rows[0][1].fill = SlideCore::Fill::picture({});
    table.rows[0][2].fill = SlideCore::Fill::pattern({});
    // Both border and borders are set on this cell: the single border supplies the node's stroke,
    // while the per-edge list only produces a notice.
    table.rows[0][2].border = SlideCore::Stroke{SlideCore::Color::rgb("000000"), 2};
    table.rows[0][2].borders = std::vector<SlideCore::TableCellBorder>{SlideCore::TableCellBorder{}};
    table.rows[0][2].insets = SlideCore::Insets::zero;
    const PM::LayoutSlide slide = layoutSlide({tableElement(table)});

    EXPECT_EQ(node(slide, "T/0/0").fill, (PM::LayoutColor{1, 0, 0, 1}));
    // A picture fill leaves the node without any fill colour instead of substituting one.
    EXPECT_FALSE(node(slide, "T/0/1").fill);
    EXPECT_EQ(node(slide, "T/0/2").stroke->width, 2);
    EXPECT_EQ(node(slide, "T/0/2").text->left, 0) << "the cell's insets replace the text's";
    EXPECT_EQ(messages(slide, "layout.fill").size(), 1u) << "picture and pattern fills share one notice";
    EXPECT_EQ(messages(slide, "layout.tableStyle").size(), 1u);
    EXPECT_EQ(messages(slide, "layout.tableBorders"),
              std::vector<std::string>{"表の辺ごとの罫線は未対応です。従来の代表罫線で近似します。"});
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
