/*
 * Checks how the chart kinds turn values into shapes: bars, lines with markers, areas, pie slices
 * and rings. The charts are drawn in a plot of round numbers, so a value can be worked out by hand
 * as a position. Shapes are told apart by their order among the returned nodes: axes come first,
 * then a series' line, then its markers.
 */
#include "ChartFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ChartFixtures;

// A plot 300 wide and 200 high from (42, 12): no title, no legend.
constexpr LayoutSize plotSized{358, 242};

// The result runs series by series, so with three categories the second series starts at index 3.
std::vector<Box> bars(const LayoutChart& chart) {
    const auto nodes = ChartGeometry::nodes(chart, plotSized);
    std::vector<Box> result;
    for (const LayoutNode* node : boxNodes(nodes)) result.push_back(boxOf(*node));
    return result;
}

std::size_t cubicCount(const LayoutNode& node) {
    std::size_t count = 0;
    for (const auto& command : commandsOf(node))
        count += std::holds_alternative<LayoutPathCommand::Cubic>(command.value);
    return count;
}

// A category is 100 wide. With a gap of 150 percent of a bar, two bars and the gap make 3.5 bar
// widths, so a bar is 100 / 3.5 wide; without a gap width the two bars share 75 of the 100. Both
// groups are centred at 42 + 50.
TEST(ChartBars, WidthAndOffsetFromGapWidth) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3}), series("B", {3, 2, 1})});
    chart.gapWidth = 150;
    const auto withGap = bars(chart);
    ASSERT_EQ(withGap.size(), 6u);
    EXPECT_NEAR(withGap[0].width, 100 / 3.5, 1e-9);
    EXPECT_NEAR(withGap[0].x, 42 + 50 - 100 / 3.5, 1e-9);
    EXPECT_NEAR(withGap[3].x, 42 + 50, 1e-9);  // the second series' bar of category 0

    chart.gapWidth.reset();
    const auto without = bars(chart);
    EXPECT_DOUBLE_EQ(without[0].width, 37.5);
    EXPECT_DOUBLE_EQ(without[0].x, 42 + 50 - 37.5);
    EXPECT_DOUBLE_EQ(without[3].x + without[3].width - without[0].x, 75);
}

// Positive and negative values stack away from zero separately: 3 units reach up 60 from the zero
// line and -2 units reach down 40. In percentStacked the axis runs 0 ... 1 and a value counts as
// its share of the category: 1 of 4 is 50 high and 3 of 4 is 150, which together fill the plot's
// 200.
TEST(ChartBars, StackedAndPercentStackedExtents) {
    LayoutChart chart = columnChart({series("A", {3}), series("B", {-2})}, 1);
    chart.grouping = "stacked";
    chart.minimum = -5;
    chart.maximum = 5;
    const auto stacked = bars(chart);
    // 20 points per unit, zero at y = 112.
    EXPECT_DOUBLE_EQ(stacked[0].y, 52);
    EXPECT_DOUBLE_EQ(stacked[0].height, 60);
    EXPECT_DOUBLE_EQ(stacked[1].y, 112);
    EXPECT_DOUBLE_EQ(stacked[1].height, 40);

    LayoutChart percent = columnChart({series("A", {1}), series("B", {3})}, 1);
    percent.grouping = "percentStacked";
    percent.maximum = 1;
    for (auto& s : percent.series) s.dataLabels = LayoutChartDataLabels{.showPercentage = true};
    const auto nodes = ChartGeometry::nodes(percent, plotSized);
    const auto boxes = boxNodes(nodes);
    EXPECT_DOUBLE_EQ(boxOf(*boxes[0]).height, 50);
    EXPECT_DOUBLE_EQ(boxOf(*boxes[1]).height, 150);
    EXPECT_DOUBLE_EQ(boxOf(*boxes[1]).y, 12);
    EXPECT_NE(labelNode(nodes, "25%"), nullptr);
    EXPECT_NE(labelNode(nodes, "75%"), nullptr);
}

TEST(ChartBars, InvertedNegativeBars) {
    LayoutChart chart = columnChart({series("A", {-2})}, 1);
    chart.minimum = -5;
    chart.series[0].invertIfNegative = true;
    // Redrawn at each call so that changes to the chart show, and returned by value because the
    // node list ends with the call.
    auto node = [&] {
        const auto nodes = ChartGeometry::nodes(chart, plotSized);
        return *boxNodes(nodes).at(0);
    };
    EXPECT_EQ(node().fill, LayoutColor::white);
    ASSERT_TRUE(node().stroke);
    EXPECT_EQ(node().stroke->color, LayoutColor::black);
    EXPECT_EQ(node().stroke->width, 0.75);

    chart.series[0].lineVisible = false;
    EXPECT_FALSE(node().stroke);
    chart.series[0].lineVisible.reset();
    chart.series[0].points[0].invertIfNegative = false;  // the point's flag wins
    EXPECT_EQ(node().fill, chart.series[0].color);
}

// The percentage is the value's share of its category over all series, 12 of 48, not of its own
// series. The parts keep the order category name, value, percentage.
TEST(ChartBars, DataLabelPartsJoinedWithTheDefaultSeparator) {
    LayoutChart chart = columnChart({series("A", {12}), series("B", {36})}, 1);
    chart.maximum = 40;
    chart.series[0].dataLabels = LayoutChartDataLabels{.showValue = true, .showPercentage = true, .numberFormat = "0"};
    EXPECT_NE(labelNode(ChartGeometry::nodes(chart, plotSized), "12, 25%"), nullptr);
    chart.series[0].dataLabels->showCategoryName = true;
    chart.series[0].dataLabels->separator = " / ";
    EXPECT_NE(labelNode(ChartGeometry::nodes(chart, plotSized), "1 / 12 / 25%"), nullptr);
}

TEST(ChartLines, MissingCategoriesSplitRuns) {
    LayoutChart chart = columnChart({series("A", {1, 2, 3, 4})}, 4);
    chart.kind = "lineChart";
    // Category 3 is left alone behind the gap: it gets a marker but no line, since a line needs
    // two neighbouring points.
    chart.series[0].points.erase(chart.series[0].points.begin() + 2);  // categories 0, 1, 3
    const auto nodes = ChartGeometry::nodes(chart, plotSized);
    const auto paths = pathNodes(nodes);
    ASSERT_EQ(paths.size(), 2u + 1 + 3);  // two axes, one line, three markers
    EXPECT_EQ(commandsOf(*paths[2]).size(), 2u);
    EXPECT_EQ(paths[2]->stroke->width, 2);
    EXPECT_FALSE(paths[2]->fill);
    // Default markers: 4 by 4 squares filled in the series colour.
    const Box marker = boxOf(*paths[5]);
    EXPECT_EQ(marker.width, 4);
    EXPECT_EQ(paths[5]->fill, chart.series[0].color);
}

TEST(ChartLines, DefaultMarkerIsCutAtThePlotEdge) {
    LayoutChart chart = columnChart({series("A", {10, 10})}, 2);  // at the plot's top
    chart.kind = "lineChart";
    const auto nodes = ChartGeometry::nodes(chart, plotSized);
    const auto paths = pathNodes(nodes);
    // The marker is centred on y = 12 and would span 10 to 14; the half above the plot is cut.
    const Box marker = boxOf(*paths.back());
    EXPECT_EQ(marker.y, 12);
    EXPECT_EQ(marker.height, 2);
}

TEST(ChartLines, ScatterWithoutStyleDrawsSquaresOnly) {
    LayoutChart chart = columnChart({series("XY", {1, 2, 3})});
    chart.kind = "scatterChart";
    chart.showValueAxis = chart.showCategoryAxis = false;
    for (auto& point : chart.series[0].points) point.xValue = 0.25 * static_cast<double>(point.index + 1);
    auto nodes = ChartGeometry::nodes(chart, plotSized);
    auto paths = pathNodes(nodes);
    ASSERT_EQ(paths.size(), 3u);
    for (const LayoutNode* path : paths) EXPECT_FALSE(path->stroke);

    chart.scatterStyle = "lineMarker";
    nodes = ChartGeometry::nodes(chart, plotSized);
    // The old pointers lead into the replaced list, so they are collected again.
    paths = pathNodes(nodes);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_DOUBLE_EQ(pointOf(commandsOf(*paths[0])[0]).x, 42 + 75);
}

// On an axis that ends at 10 the value 20 would lie at y = 212 - 400 = -188 without clipping.
TEST(ChartLines, AreaIsClippedToThePlot) {
    LayoutChart chart = columnChart({series("A", {5, 20})}, 2);  // the second value runs off the top
    chart.kind = "areaChart";
    chart.showValueAxis = chart.showCategoryAxis = false;
    const auto nodes = ChartGeometry::nodes(chart, plotSized);
    const auto paths = pathNodes(nodes);
    ASSERT_EQ(paths.size(), 1u);
    for (const auto& command : commandsOf(*paths[0])) {
        // A close has no point, and pointOf would throw on it.
        if (std::holds_alternative<LayoutPathCommand::Close>(command.value)) continue;
        EXPECT_GE(pointOf(command).y, 12);
    }
}

LayoutChart pieChart(std::vector<double> values) {
    LayoutChart chart = columnChart({series("Share", std::move(values))});
    chart.kind = "pieChart";
    // The slice count replaces the default of 3, so that every point's index is in range.
    chart.categoryCount = static_cast<std::int64_t>(chart.series[0].points.size());
    return chart;
}

TEST(ChartSlices, RefusedValues) {
    for (const auto& values : {std::vector<double>{0, 0}, std::vector<double>{3, -1}}) {
        EXPECT_THROW(ChartGeometry::nodes(pieChart(values), plotSized), ChartGeometryError);
    }
    LayoutChart twoSeries = pieChart({1, 2});
    twoSeries.series.push_back(twoSeries.series[0]);
    EXPECT_THROW(ChartGeometry::nodes(twoSeries, plotSized), ChartGeometryError);
}

// An arc takes one cubic for each quarter turn it enters: 0.3 needs two, 0.25 one and the full
// circle four. A skipped slice keeps its place in the palette, so 7 still takes the colour of
// index 2.
TEST(ChartSlices, ArcSegmentsLabelsAndZeroSlices) {
    auto nodes = ChartGeometry::nodes(pieChart({3, 0, 7}), plotSized);
    const auto paths = pathNodes(nodes);
    ASSERT_EQ(paths.size(), 2u);           // the zero slice is skipped
    EXPECT_EQ(cubicCount(*paths[0]), 2u);  // share 0.3
    EXPECT_EQ(labelTexts(nodes), (std::vector<std::string>{"3.0", "7.0"}));
    EXPECT_EQ(paths[1]->fill, LayoutColor::fromHex("E8AA42", 1));  // palette entry of index 2

    nodes = ChartGeometry::nodes(pieChart({1, 3}), plotSized);
    EXPECT_EQ(cubicCount(*pathNodes(nodes)[0]), 1u);  // share 0.25
    nodes = ChartGeometry::nodes(pieChart({5}), plotSized);
    EXPECT_EQ(cubicCount(*pathNodes(nodes)[0]), 4u);
}

TEST(ChartSlices, DoughnutLabelsSitOnTheRing) {
    LayoutChart chart = pieChart({1, 1});
    chart.kind = "doughnutChart";
    chart.series[0].points[0].label = "left half";
    const auto nodes = ChartGeometry::nodes(chart, plotSized);
    // R = 100 around (192, 112); the hole is R / 2, so labels sit at 75 from the centre.
    const LayoutNode* label = labelNode(nodes, "left half");
    ASSERT_NE(label, nullptr);
    // Of two equal slices the first is centred to the right of the middle, at (100 + 50) / 2 on
    // the ring.
    EXPECT_NEAR(label->transform.tx + label->size.width / 2, 192 + 75, 1e-9);
    EXPECT_NEAR(label->transform.ty + 7, 112, 1e-9);
}

}  // namespace
