/*
 * Checks the chart geometry from outside: which charts and sizes it refuses with an error, and
 * where it puts titles, axes, labels and legends. The charts start as small column charts built in
 * code and have a few fields changed; positions and texts are then read back from the returned
 * nodes. The expected numbers rest on fixed margins: 42 left, 16 right, 12 above and 30 below the
 * plot of an upright chart with neither title nor legend.
 */
#include "ChartFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace ChartFixtures;

// Only the geometry's own error counts as a refusal; another exception escapes and fails the test.
// The nodes are dropped.
bool accepted(const LayoutChart& chart, LayoutSize size = {400, 300}) {
    try {
        ChartGeometry::nodes(chart, size);
        return true;
    } catch (const ChartGeometryError&) {
        return false;
    }
}

// A chart with `seriesCount` series of `pointsEach` points over 1000 categories.
LayoutChart wideChart(std::size_t seriesCount, std::size_t pointsEach) {
    // The point indices run from 0 to pointsEach - 1, so pointsEach may not exceed the 1000
    // categories.
    std::vector<LayoutChartSeries> all(seriesCount, series("S", std::vector<double>(pointsEach, 1.0)));
    LayoutChart chart = columnChart(std::move(all), 1000);
    chart.showCategoryAxis = false;
    return chart;
}

// Each row changes one thing in a valid chart, so the outcome rests on that change alone. Several
// rows pair an accepted value with one just past the bound, as 1000 and 1001 categories.
TEST(ChartGeometryValidation, LimitsAcceptTheBoundAndRefuseOneMore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LayoutChart base = columnChart({series("A", {1, 2, 3})});
    struct Case {
        const char* name;
        std::function<void(LayoutChart&, LayoutSize&)> change;
        bool accepted;
    };
    // Indices must stay below the category count of 3, and an index may appear again only in
    // another series. The major unit is judged by the steps it makes over the axis 0 ... 10: 0.01
    // makes 1000 and passes, 0.001 makes 10000 and does not.
    const std::vector<Case> cases = {
        {"width 100000", [](auto&, auto& s) { s.width = 100000; }, true},
        {"width 100000.5", [](auto&, auto& s) { s.width = 100000.5; }, false},
        {"width 0", [](auto&, auto& s) { s.width = 0; }, false},
        {"height NaN", [&](auto&, auto& s) { s.height = nan; }, false},
        {"unknown kind", [](auto& c, auto&) { c.kind = "bar3DChart"; }, false},
        {"1000 categories", [](auto& c, auto&) { c.categoryCount = 1000; }, true},
        {"1001 categories", [](auto& c, auto&) { c.categoryCount = 1001; }, false},
        {"no series", [](auto& c, auto&) { c.series.clear(); }, false},
        {"minimum equals maximum", [](auto& c, auto&) { c.minimum = c.maximum; }, false},
        {"index equal to the count", [](auto& c, auto&) { c.series[0].points[2].index = 3; }, false},
        {"negative index", [](auto& c, auto&) { c.series[0].points[0].index = -1; }, false},
        {"index twice in a series", [](auto& c, auto&) { c.series[0].points[1].index = 0; }, false},
        {"same index in two series", [](auto& c, auto&) { c.series.push_back(c.series[0]); }, true},
        {"value 1e101", [](auto& c, auto&) { c.series[0].points[0].value = 1e101; }, false},
        {"series kind outside a combination", [](auto& c, auto&) { c.series[0].kind = "barChart"; }, false},
        {"unknown grouping", [](auto& c, auto&) { c.grouping = "overlapped"; }, false},
        {"hole size 0.95", [](auto& c, auto&) { c.holeSize = 0.95; }, false},
        {"gap width 501", [](auto& c, auto&) { c.gapWidth = 501; }, false},
        {"overlap -100", [](auto& c, auto&) { c.overlap = -100; }, true},
        {"legend at tl", [](auto& c, auto&) { c.legendPosition = "tl"; }, false},
        {"colour above 1", [](auto& c, auto&) { c.series[0].color.red = 1.5; }, false},
        {"colour -0", [](auto& c, auto&) { c.series[0].color.red = -0.0; }, true},
        {"dash 0 0",
         [](auto& c, auto&) {
             c.series[0].line = LayoutStroke{.width = 1, .dash = {0, 0}};
         },
         false},
        {"empty dash", [](auto& c, auto&) { c.series[0].line = LayoutStroke{.width = 1}; }, true},
        {"marker size 73",
         [](auto& c, auto&) {
             c.series[0].marker = LayoutChartMarker{"circle", 73};
         },
         false},
        {"label position above",
         [](auto& c, auto&) { c.series[0].dataLabels = LayoutChartDataLabels{.position = "above"}; }, false},
        {"major unit over 1000 steps",
         [](auto& c, auto&) { c.valueAxisStyle = LayoutChartAxisStyle{.majorUnit = 0.001}; }, false},
        {"major unit of 1000 steps", [](auto& c, auto&) { c.valueAxisStyle = LayoutChartAxisStyle{.majorUnit = 0.01}; },
         true},
        {"title of 10001 bytes", [](auto& c, auto&) { c.title = std::string(10001, 'x'); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Copied afresh, so no row sees the changes of an earlier one.
        LayoutChart chart = base;
        LayoutSize size{400, 300};
        test.change(chart, size);
        EXPECT_EQ(accepted(chart, size), test.accepted);
    }
}

// Two bounds act here: 256 series, and 20000 points over all series together.
TEST(ChartGeometryValidation, SeriesAndPointCountsHaveFixedBounds) {
    EXPECT_TRUE(accepted(wideChart(256, 1)));
    EXPECT_FALSE(accepted(wideChart(257, 1)));
    EXPECT_TRUE(accepted(wideChart(20, 1000)));
    LayoutChart over = wideChart(20, 1000);
    // Brings the total to 20001 points with just 21 series, so the series bound plays no part.
    over.series.push_back(series("one more", {1}));
    EXPECT_FALSE(accepted(over));
}

TEST(ChartGeometryValidation, CombinationAndScatterRules) {
    LayoutChart combo = columnChart({series("Bars", {1, 2}), series("Line", {3, 4})});
    combo.kind = "comboChart";
    combo.series[0].kind = "barChart";
    combo.series[1].kind = "lineChart";
    EXPECT_TRUE(accepted(combo));
    combo.series[1].kind = "barChart";
    EXPECT_FALSE(accepted(combo));

    LayoutChart scatter = columnChart({series("XY", {1, 2})});
    scatter.kind = "scatterChart";
    scatter.series[0].points[0].xValue = 0.2;
    EXPECT_FALSE(accepted(scatter));  // the second point has no x
    scatter.series[0].points[1].xValue = 0.8;
    EXPECT_TRUE(accepted(scatter));  // x runs 0 ... 1 without ends of its own
    // The upper end keeps its default of 1, so the x range shrinks to nothing.
    scatter.xMinimum = 1;
    EXPECT_FALSE(accepted(scatter));
}

// The id is the node's place in the list, so a node inserted early renumbers those after it. The
// title comes first, in a text box as wide as the chart.
TEST(ChartGeometryFrame, NodesAreNumberedInEmissionOrder) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3})});
    chart.title = "Sales";
    const auto nodes = ChartGeometry::nodes(chart, {400, 300});
    ASSERT_FALSE(nodes.empty());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].id, "chart-" + std::to_string(i));
        EXPECT_EQ(nodes[i].sourceElementID, nodes[i].id);
    }
    const LayoutNode& title = nodes[0];
    EXPECT_EQ(title.name, "グラフ文字");
    EXPECT_EQ(title.size, (LayoutSize{400, 14}));
    EXPECT_EQ(title.transform, LayoutTransform::translation(0, 10));
    const LayoutRun& run = title.text->paragraphs[0].runs[0];
    EXPECT_EQ(run.text, "Sales");
    EXPECT_EQ(run.fontSize, 10);
    EXPECT_EQ(run.language, "ja");
    EXPECT_EQ(nodes[1].name, "グラフ");
}

TEST(ChartGeometryFrame, PlotWithoutTitleOrLegend) {
    const auto nodes = ChartGeometry::nodes(columnChart({series("A", {1, 2, 3})}), {400, 300});
    // The value axis runs up the plot's left edge from its top to its bottom.
    const auto& axis = commandsOf(*pathNodes(nodes).at(0));
    EXPECT_EQ(pointOf(axis[0]), (LayoutPoint{42, 12}));
    EXPECT_EQ(pointOf(axis[1]), (LayoutPoint{42, 12 + 300 - 42}));
    EXPECT_EQ(pathNodes(nodes)[0]->stroke->width, 0.7);
    EXPECT_EQ(pathNodes(nodes)[0]->stroke->color, LayoutColor::fromHex("64748B", 1));
}

// The legend takes 100 of the width: 300 - 42 - 16 - 100 leaves a plot 142 wide, which ends at
// 184. The swatches start 12 beyond that, and the rows lie 18 apart.
TEST(ChartGeometryFrame, LegendOnTheRightNarrowsThePlot) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3}), series("B", {3, 2, 1})});
    chart.showLegend = true;
    chart.legendPosition = "r";
    const auto nodes = ChartGeometry::nodes(chart, {300, 200});
    // Category axis from Left to Right along the bottom.
    const auto& axis = commandsOf(*pathNodes(nodes).at(1));
    EXPECT_EQ(pointOf(axis[0]).x, 42);
    EXPECT_EQ(pointOf(axis[1]).x, 184);
    const auto boxes = boxNodes(nodes);
    // Bars are emitted before the swatches, so the last two boxes are the legend.
    const Box firstSwatch = boxOf(*boxes.at(boxes.size() - 2));
    const Box secondSwatch = boxOf(*boxes.back());
    EXPECT_EQ(firstSwatch.x, 196);
    EXPECT_EQ(firstSwatch.y, 12);
    EXPECT_EQ(secondSwatch.y, 30);
    const LayoutNode* label = labelNode(nodes, "B");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size.width, 100 - 24);
}

// Entries start at x = 8 and lie 110 apart, so the sixth starts at 558 on a chart 300 wide; the
// row does not wrap. The legend adds 28 to the bottom margin of 30.
TEST(ChartGeometryFrame, DefaultLegendIsOneRowAtTheBottomHoweverLong) {
    std::vector<LayoutChartSeries> all;
    for (int i = 0; i < 6; ++i) all.push_back(series("S" + std::to_string(i), {1}));
    LayoutChart chart = columnChart(std::move(all), 1);
    chart.showLegend = true;
    const auto nodes = ChartGeometry::nodes(chart, {300, 200});
    const auto boxes = boxNodes(nodes);
    const Box last = boxOf(*boxes.back());
    EXPECT_EQ(last.x, 8 + 110 * 5);  // past the right edge
    EXPECT_EQ(last.y, 200 - 18);
    // The bottom margin is 58: the value axis ends at 200 - 58.
    EXPECT_EQ(pointOf(commandsOf(*pathNodes(nodes)[0])[1]).y, 142);
}

// Without a major unit the axis is cut into four equal steps, here 2.5. With a unit of 3 the ticks
// count up from the minimum and stop at 9, and the maximum itself gets no tick. The category axis
// is hidden so that only value labels are read back.
TEST(ChartGeometryAxes, TicksWithAndWithoutAMajorUnit) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3})});
    chart.showCategoryAxis = false;
    EXPECT_EQ(labelTexts(ChartGeometry::nodes(chart, {400, 300})),
              (std::vector<std::string>{"0", "2.5", "5", "7.5", "10"}));
    chart.valueAxisStyle = LayoutChartAxisStyle{.majorUnit = 3, .numberFormat = "0.0"};
    EXPECT_EQ(labelTexts(ChartGeometry::nodes(chart, {400, 300})),
              (std::vector<std::string>{"0.0", "3.0", "6.0", "9.0"}));
}

// A plot 450 wide has room for 450 / 45 = 10 labels, so 100 categories are labelled in steps of
// 10. Categories without a text of their own show their number counted from 1.
TEST(ChartGeometryAxes, CategoryLabelsThinToOnePer45Points) {
    LayoutChart chart = columnChart({series("A", std::vector<double>(100, 1.0))}, 100);
    chart.showValueAxis = false;
    const auto texts = labelTexts(ChartGeometry::nodes(chart, {508, 300}));  // plot width 450
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "1");
    EXPECT_EQ(texts[1], "11");
    EXPECT_EQ(texts[9], "91");
}

TEST(ChartGeometryAxes, HorizontalCategoryAxisReadsTopDownUntilStyled) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3})});
    chart.horizontal = true;
    chart.showValueAxis = false;
    chart.series[0].points[0].label = "first";
    const double plotTop = 12;
    const double plotHeight = 300 - 42;
    // Labels are 14 high, so adding 7 gives the centre. The node points into a temporary list,
    // which lives until the value has been read.
    auto centreOfFirst = [&] { return labelNode(ChartGeometry::nodes(chart, {400, 300}), "first")->transform.ty + 7; };
    // Three bands of 86 each: the first centre is at 12 + 43 = 55. Once a style is set the order
    // turns round and it is at 12 + 215 = 227.
    EXPECT_DOUBLE_EQ(centreOfFirst(), plotTop + plotHeight / 6);
    chart.categoryAxisStyle = LayoutChartAxisStyle{};
    EXPECT_DOUBLE_EQ(centreOfFirst(), plotTop + plotHeight * 5 / 6);
}

// The left margin is the label width plus 2 before and 8 after it, but at least 42 and at most
// half of the chart width less 16. Ten Latin characters come to 62 and put the plot at 72; the
// longest label stops it at 192.
TEST(ChartGeometryAxes, HorizontalCategoryAxisIsAsWideAsItsLongestLabel) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3})});
    chart.horizontal = true;
    chart.showValueAxis = false;
    // With the value axis hidden the first path is the category axis, whose first point gives the
    // plot's left edge. A missing label yields a width of 0, which fails the comparison instead of
    // reading through null.
    auto layout = [&](const std::string& label, double width) {
        chart.series[0].points[2].label = label;
        const auto nodes = ChartGeometry::nodes(chart, {width, 300});
        const double plotLeft = pointOf(commandsOf(*pathNodes(nodes).at(0))[0]).x;
        const LayoutNode* node = labelNode(nodes, label);
        return std::pair(plotLeft, node ? node->size.width : 0.0);
    };
    struct Case {
        const char* what;
        std::string label;
        double chartWidth;
        double plotLeft;
    };
    const std::vector<Case> cases{
        {"a short label keeps the standard axis", "Q1", 400, 42},
        {"a long label widens the axis to its text", "Category 3", 400, 2 + 62 + 8},
        {"CJK characters count a whole font size", "第三四半期", 400, 2 + 50 + 8},
        {"the axis takes at most half of the room", std::string(100, 'x'), 400, (400 - 16) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [plotLeft, labelWidth] = layout(c.label, c.chartWidth);
        EXPECT_DOUBLE_EQ(plotLeft, c.plotLeft);
        EXPECT_DOUBLE_EQ(labelWidth, c.plotLeft - 10) << "labels end 8 points before the axis";
    }
}

}  // namespace
