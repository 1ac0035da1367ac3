/*
 * Each test builds a small SlideCore chart in memory, lays out a slide that holds it, and checks
 * the PM::LayoutChart that comes out together with the notices reported under the "layout." codes.
 * The builders nest: numbers fills seriesOf, whose series go through groupOf, chartOf and
 * chartElement to laidOut, and projected takes the chart back out of the slide. The builders leave
 * raw XML unset, so a test that needs styling assigns a chartXML fragment to the series, group or
 * axis it is about. Refused input shows up as an empty projected result or a "layout.chart"
 * notice; repairable input keeps the chart and adds a milder notice.
 */
#include <gtest/gtest.h>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>

#include "LayoutTestSupport.hpp"

namespace {

using namespace Orvessa::PresentationLayout::Testing;
using SlideCore::Chart;
using SlideCore::ChartAxis;
using SlideCore::ChartData;
using SlideCore::ChartGroup;
using SlideCore::ChartSeries;

// Declared on the root element that chartXML writes, so the inner fragments can use the c: and a:
// prefixes without declaring them.
constexpr const char* chartNamespaces = R"( xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")"
                                        R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

// `inner` inside an element of the chart namespace.
std::string chartXML(std::string_view element, std::string_view inner) {
    return "<c:" + std::string(element) + chartNamespaces + ">" + std::string(inner) + "</c:" + std::string(element) +
           ">";
}

// Points carry their values as text, as a cache does, so tests can pass unreadable numbers, gaps
// and repeated indexes. The count stays unset unless given and need not agree with the number of
// points.
ChartData numbers(std::vector<std::pair<std::int64_t, std::string>> points, std::optional<std::int64_t> count = {}) {
    ChartData data;
    data.source = ChartData::Source::numberCache;
    data.pointCount = count;
    for (auto& [index, text] : points) data.points.push_back({index, text});
    return data;
}

// The values get the indexes 0, 1, 2 and so on. Order, fill, stroke and raw XML stay unset, which
// makes the projection use its defaults for them.
ChartSeries seriesOf(std::vector<double> values, std::optional<std::string> title = {}) {
    ChartSeries series;
    if (title) series.title = *title;
    std::vector<std::pair<std::int64_t, std::string>> points;
    for (std::size_t i = 0; i < values.size(); ++i)
        points.push_back({static_cast<std::int64_t>(i), std::to_string(values[i])});
    series.values = numbers(points);
    return series;
}

// The axis IDs "1" and "2" must match the axes chartOf creates. The orientation is "col" for every
// kind, so bar groups are upright columns.
ChartGroup groupOf(std::string kind, std::vector<ChartSeries> series, std::optional<std::string> grouping = {}) {
    ChartGroup group;
    group.kind = std::move(kind);
    if (grouping) group.grouping = *grouping;
    group.orientation = "col";
    group.series = std::move(series);
    group.axisIDs = {"1", "2"};
    return group;
}

ChartAxis axisOf(std::string kind, std::string id) {
    ChartAxis axis;
    axis.kind = std::move(kind);
    axis.id = std::move(id);
    return axis;
}

// Tests address these axes by position: axes[0] is the category axis and axes[1] the value axis.
Chart chartOf(std::vector<ChartGroup> groups) {
    Chart chart;
    chart.groups = std::move(groups);
    chart.axes = {axisOf("catAx", "1"), axisOf("valAx", "2")};
    return chart;
}

// The id "chart1" is the one projected looks up, and 400 by 300 is the size used when a test draws
// the geometry.
Element chartElement(Chart chart) {
    Element element = shape("chart1", {10, 20, 400, 300});
    element.kind = Element::Kind::opaque;
    element.fill.reset();
    element.geometry.reset();
    element.chart = std::move(chart);
    return element;
}

PM::LayoutSlide laidOut(Chart chart) {
    return layoutSlide({chartElement(std::move(chart))});
}

// The laid-out chart, or none when the element fell back to its placeholder.
std::optional<PM::LayoutChart> projected(const PM::LayoutSlide& slide) {
    // get_if gives null when the node holds another kind of content. The chart is returned by
    // value, so projected(laidOut(chart)) remains usable after the temporary slide is gone.
    const auto* content = std::get_if<PM::LayoutContent::Chart>(&node(slide, "chart1").content.value);
    if (!content) return std::nullopt;
    return content->chart;
}

// Five different reasons for refusal share one message. Comparing the whole list of messages also
// proves that each chart is reported just once.
TEST(ChartProjection, UnsupportedChartsFallBackToTheirPlaceholder) {
    Chart threeD = chartOf({groupOf("bar3DChart", {seriesOf({1})})});
    Chart barAndArea = chartOf({groupOf("barChart", {seriesOf({1})}), groupOf("areaChart", {seriesOf({2})})});
    Chart logarithmic = chartOf({groupOf("lineChart", {seriesOf({1})})});
    // Only the value axis is changed; the line chart is otherwise plain.
    logarithmic.axes[1].logarithmicBase = 10;
    // A pie has room for one series, so a second one is refused rather than dropped.
    Chart twoSlices = chartOf({groupOf("pieChart", {seriesOf({1}), seriesOf({2})})});
    Chart none = chartOf({});
    for (const Chart& chart : {threeD, barAndArea, logarithmic, twoSlices, none}) {
        const PM::LayoutSlide slide = laidOut(chart);
        EXPECT_FALSE(projected(slide));
        EXPECT_EQ(messages(slide, "layout.chart"),
                  std::vector<std::string>{"3D・対数軸・この組合せなどのチャートは未対応です。"});
    }

    // Bars with lines get a message of their own, unlike the bars with areas above. Here the bars
    // are stacked.
    Chart stackedCombo =
        chartOf({groupOf("barChart", {seriesOf({1})}, "stacked"), groupOf("lineChart", {seriesOf({2})})});
    EXPECT_EQ(messages(laidOut(stackedCombo), "layout.chart"),
              std::vector<std::string>{"横棒・積上げ・異なる軸を含む組合せチャートは未対応です。"});
    Chart twoValueAxes = chartOf({groupOf("barChart", {seriesOf({1})}), groupOf("lineChart", {seriesOf({2})})});
    // Both groups still refer to axes "1" and "2"; the chart merely lists a second value axis.
    twoValueAxes.axes.push_back(axisOf("valAx", "3"));
    EXPECT_EQ(messages(laidOut(twoValueAxes), "layout.chart"),
              std::vector<std::string>{"横棒・積上げ・異なる軸を含む組合せチャートは未対応です。"});
}

// The series are passed in as order 2, order 0 and no order, and must come out sorted by that key.
TEST(ChartProjection, AColumnChartWithItsSeriesInOrder) {
    ChartSeries second = seriesOf({2}, "order 2");
    second.order = 2;
    ChartSeries first = seriesOf({1}, "order 0");
    first.order = 0;
    // Without a title the series is named by its number counted from one, hence 系列3 for position
    // 2.
    ChartSeries third = seriesOf({3});
    Chart chart = chartOf({groupOf("barChart", {second, first, third})});
    chart.title = "Sales";
    chart.legendPosition = "r";
    const PM::LayoutSlide slide = laidOut(chart);
    const auto result = projected(slide);
    ASSERT_TRUE(result);
    std::vector<std::string> names;
    for (const auto& series : result->series) names.push_back(series.name);
    // The third series' key is its position 2: it ties with "order 2" and loses on position.
    EXPECT_EQ(names, (std::vector<std::string>{"order 0", "order 2", "系列3"}));
    EXPECT_EQ(result->kind, "barChart");
    EXPECT_EQ(result->title, "Sales");
    EXPECT_TRUE(result->showLegend);
    // The values run from 1 to 3, yet the range starts at 0: the automatic range of a bar chart
    // takes in the zero line.
    EXPECT_EQ(result->minimum, 0);
    EXPECT_EQ(result->maximum, 3);
    // Every series has its one point at index 0, so they share a single category.
    EXPECT_EQ(result->categoryCount, 1);
    EXPECT_FALSE(result->gapWidth);  // no group XML
    // The axis has no raw XML, so its orientation is the default "minMax".
    EXPECT_EQ(result->categoryAxisStyle, (PM::LayoutChartAxisStyle{.orientation = "minMax"}));
    // Even a chart that is fully drawn carries one general notice about approximated styling.
    EXPECT_EQ(messages(slide, "layout.chartApproximation").size(), 1u);
    // Checks only that the geometry code can draw the projected chart at the host's size, not how
    // many nodes it makes.
    EXPECT_TRUE(PM::ChartGeometry::nodes(*result, {400, 300}).size() > 0);
}

TEST(ChartProjection, SeriesNamedByACellShowTheCachedText) {
    auto named = [](std::vector<std::string> cached) {
        ChartSeries series = seriesOf({1});
        ChartData name;
        // An empty list stands for a name that has a cell formula but no cached text. The formula
        // is the same in every case, so different names can only come from the cache.
        name.source = cached.empty() ? ChartData::Source::stringReference : ChartData::Source::stringCache;
        name.formula = std::string("Sheet1!$B$1");
        for (std::size_t i = 0; i < cached.size(); ++i)
            name.points.push_back({static_cast<std::int64_t>(i), cached[i]});
        series.titleData = name;
        return series;
    };
    // The four series cover one cached text, no cache (named by position, 系列2), two cached cells
    // joined by a space, and a literal title.
    const Chart chart = chartOf(
        {groupOf("barChart", {named({"Series 1"}), named({}), named({"North", "East"}), seriesOf({4}, "literal")})});
    const auto result = projected(laidOut(chart));
    ASSERT_TRUE(result);
    std::vector<std::string> names;
    for (const auto& series : result->series) names.push_back(series.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Series 1", "系列2", "North East", "literal"}));
}

TEST(ChartProjection, PointChecks) {
    // Index 1 occurs twice. Neither value is preferred; the whole chart is refused.
    ChartSeries repeated;
    repeated.values = numbers({{0, "1"}, {1, "2"}, {1, "3"}});
    EXPECT_EQ(messages(laidOut(chartOf({groupOf("barChart", {repeated})})), "layout.chart"),
              std::vector<std::string>{"チャート点の位置が範囲外または重複しています。"});

    // The category count is the highest index plus one, so two points at 0 and 999 give 1000
    // categories, which is still accepted.
    ChartSeries wide;
    wide.values = numbers({{0, "1"}, {999, "2"}});
    EXPECT_EQ(projected(laidOut(chartOf({groupOf("barChart", {wide})})))->categoryCount, 1000);
    // The declared count alone crosses the limit; the points are the same two as before.
    wide.values->pointCount = 1001;
    EXPECT_EQ(messages(laidOut(chartOf({groupOf("barChart", {wide})})), "layout.chart"),
              std::vector<std::string>{"チャート点数の上限を超えています。"});

    // "x" is not a number and "1e200" is one but is rejected too. Both become missing points under
    // a single notice, and the chart survives with only the 4.
    ChartSeries bad;
    bad.values = numbers({{0, "x"}, {1, "1e200"}, {2, "4"}});
    const PM::LayoutSlide slide = laidOut(chartOf({groupOf("barChart", {bad})}));
    EXPECT_EQ(messages(slide, "layout.chartData"),
              std::vector<std::string>{"不正なチャート値を欠落点として扱います。"});
    EXPECT_EQ(projected(slide)->series[0].points.size(), 1u);
}

// Two series, {3, -2} and {4, -1}, give a different range for each grouping.
TEST(ChartProjection, StackedRanges) {
    auto range = [](std::optional<std::string> grouping) {
        const auto chart =
            projected(laidOut(chartOf({groupOf("barChart", {seriesOf({3, -2}), seriesOf({4, -1})}, grouping)})));
        return std::tuple{chart->minimum, chart->maximum, chart->grouping};
    };
    // Each category is summed: 3 + 4 = 7 sets the maximum and -2 + -1 = -3 the minimum.
    EXPECT_EQ(range("stacked"), (std::tuple{-3.0, 7.0, std::optional<std::string>("stacked")}));
    // Percent stacking is expressed in fractions, -1 to 1, not in hundreds.
    EXPECT_EQ(range("percentStacked"), (std::tuple{-1.0, 1.0, std::optional<std::string>("percentStacked")}));
    // Side by side, the single values set the range, -2 to 4. "clustered" is the plain case and
    // comes out as no grouping.
    EXPECT_EQ(range("clustered"), (std::tuple{-2.0, 4.0, std::optional<std::string>()}));
}

TEST(ChartProjection, AxisRangeAndMajorUnit) {
    Chart chart = chartOf({groupOf("barChart", {seriesOf({1, 2})})});
    // Equal bounds would leave a range of zero height, so the maximum is raised by one, from 5 to
    // 6.
    chart.axes[1].minimum = 5;
    chart.axes[1].maximum = 5;
    const auto equal = projected(laidOut(chart));
    EXPECT_EQ(equal->minimum, 5);
    EXPECT_EQ(equal->maximum, 6);
    // The maximum is still 5, so the bounds are now reversed. That is refused, not swapped or
    // widened.
    chart.axes[1].minimum = 10;
    EXPECT_EQ(messages(laidOut(chart), "layout.chart"), std::vector<std::string>{"チャート軸の範囲が不正です。"});

    // A major unit of 0.001 is ignored on the category axis, while the orientation beside it is
    // read.
    Chart units = chartOf({groupOf("barChart", {seriesOf({0, 100})})});
    units.axes[0].rawXML =
        chartXML("catAx", R"(<c:majorUnit val="0.001"/><c:scaling><c:orientation val="maxMin"/></c:scaling>)");
    const auto onCategories = projected(laidOut(units));
    ASSERT_TRUE(onCategories);
    EXPECT_EQ(onCategories->categoryAxisStyle->orientation, "maxMin");
    // On the value axis the same unit counts: over 0 to 100 it would ask for 100,000 steps, which
    // is beyond the limit.
    units.axes[1].rawXML = chartXML("valAx", R"(<c:majorUnit val="0.001"/>)");
    EXPECT_EQ(messages(laidOut(units), "layout.chart"),
              std::vector<std::string>{"グラフ軸の方向・目盛単位・書式XMLが不正または上限外です。"});
    // A unit of zero could never advance along the axis, so the chart is dropped.
    units.axes[1].rawXML = chartXML("valAx", R"(<c:majorUnit val="0"/>)");
    EXPECT_FALSE(projected(laidOut(units)));
}

TEST(ChartProjection, DoughnutHoleSizes) {
    auto doughnut = [](std::string inner) {
        ChartGroup group = groupOf("doughnutChart", {seriesOf({1, 2})});
        // With nothing to insert the group keeps no raw XML at all, which is the case that tests
        // the default hole.
        if (!inner.empty()) group.rawXML = chartXML("doughnutChart", inner);
        return laidOut(chartOf({group}));
    };
    // The hole is a fraction of one: 0.5 by default, and val="75" becomes 0.75. A value of 95 is
    // out of range and refuses the chart instead of being clamped.
    EXPECT_EQ(projected(doughnut(""))->holeSize, 0.5);
    EXPECT_EQ(projected(doughnut(R"(<c:holeSize val="75"/>)"))->holeSize, 0.75);
    EXPECT_EQ(messages(doughnut(R"(<c:holeSize val="95"/>)"), "layout.chart"),
              std::vector<std::string>{"ドーナツまたは散布図の書式XMLを解釈できません。"});
    // Slices are shares of the total, and a total of 0 has no shares.
    Chart zero = chartOf({groupOf("doughnutChart", {seriesOf({0, 0})})});
    EXPECT_EQ(messages(laidOut(zero), "layout.chart"), std::vector<std::string>{"円グラフの合計が0です。"});
}

TEST(ChartProjection, ScatterPairsXAndY) {
    ChartSeries series;
    // x has indexes 0 to 2 and y has 1 to 3, so only 1 and 2 pair up, giving (2, 10) and (3, 20).
    // The x values come from a literal and the y values from a reference's cache, so both forms
    // are read. The spaces around the 3 must be trimmed for the second pair to exist.
    series.rawXML = chartXML(
        "ser",
        R"(<c:xVal><c:numLit><c:ptCount val="3"/>)"
        R"(<c:pt idx="0"><c:v>1</c:v></c:pt><c:pt idx="1"><c:v>2</c:v></c:pt><c:pt idx="2"><c:v> 3 </c:v></c:pt>)"
        R"(</c:numLit></c:xVal><c:yVal><c:numRef><c:numCache>)"
        R"(<c:pt idx="1"><c:v>10</c:v></c:pt><c:pt idx="2"><c:v>20</c:v></c:pt><c:pt idx="3"><c:v>30</c:v></c:pt>)"
        R"(</c:numCache></c:numRef></c:yVal>)");
    ChartGroup group = groupOf("scatterChart", {series});
    Chart chart = chartOf({group});
    // A scatter chart has values on both axes, so the category axis from chartOf is replaced.
    chart.axes = {axisOf("valAx", "1"), axisOf("valAx", "2")};
    const PM::LayoutSlide slide = laidOut(chart);
    const auto result = projected(slide);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->series[0].points.size(), 2u);
    EXPECT_EQ(result->series[0].points[0].xValue, 2);
    EXPECT_EQ(result->series[0].points[1].value, 20);
    // The count follows the highest index seen, 3, plus one, although that point has no x and is
    // left out.
    EXPECT_EQ(result->categoryCount, 4);
    // The x range covers only the pairs that are kept: the unmatched x of 1 does not lower it to
    // 1.
    EXPECT_EQ(result->xMinimum, 2);
    EXPECT_EQ(result->xMaximum, 3);
    EXPECT_EQ(messages(slide, "layout.chartData"),
              std::vector<std::string>{"散布図のx/yが対にならない欠落点を省略します。"});

    // Series XML with neither xVal nor yVal leaves nothing to plot.
    ChartGroup noCache = groupOf("scatterChart", {ChartSeries{}});
    noCache.series[0].rawXML = chartXML("ser", "");
    EXPECT_EQ(messages(laidOut(chartOf({noCache})), "layout.chart"),
              std::vector<std::string>{"散布図のx/y数値キャッシュがありません。外部データは再計算しません。"});
}

// Seven series show the order in which a colour is chosen: an explicit fill first, then the theme
// accent for the position. Six accents repeat, so series 6 is back at accent1.
TEST(ChartProjection, SeriesColoursAndStyling) {
    std::vector<ChartSeries> all;
    for (int i = 0; i < 7; ++i) all.push_back(seriesOf({1}));
    // An explicit "no fill" must stay fully transparent and not fall back to an accent.
    all[1].fill = SlideCore::Fill::none();
    all[2].fill = SlideCore::Fill::solid(SlideCore::Color::rgb("FF0000"));
    all[4].rawXML = chartXML(
        "ser",
        R"(<c:spPr><a:ln w="12700"><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:ln></c:spPr>)"
        R"(<c:dPt><c:idx val="0"/><c:spPr><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></c:spPr></c:dPt>)");
    // This stroke competes with the a:ln in the raw XML. The XML wins: 12700 EMU are 1 point and
    // the line is green, not black and 2 wide.
    all[4].stroke = SlideCore::Stroke{SlideCore::Color::rgb("000000"), 2};
    all[5].rawXML = chartXML("ser", "");
    // The deck is built here instead of by laidOut because the test has to set the theme colours.
    Presentation presentation = deck({slide("S1", {chartElement(chartOf({groupOf("barChart", all)}))})});
    presentation.theme.colors = {{"accent1", "111111"}, {"accent4", "444444"}};
    const PM::LayoutSlide laid = layout(presentation).slides.at(0);
    const auto result = projected(laid);
    ASSERT_TRUE(result);
    const auto& series = result->series;
    EXPECT_EQ(series[0].color, PM::LayoutColor::fromHex("111111", 1));
    EXPECT_EQ(series[1].color, (PM::LayoutColor{0, 0, 0, 0}));
    EXPECT_EQ(series[2].color, PM::LayoutColor::fromHex("FF0000", 1));
    EXPECT_EQ(series[3].color, PM::LayoutColor::fromHex("444444", 1));
    EXPECT_EQ(series[6].color, PM::LayoutColor::fromHex("111111", 1));
    // Without series XML a bar series has no invert flag; with it the flag defaults to true.
    EXPECT_FALSE(series[0].invertIfNegative);
    EXPECT_EQ(series[5].invertIfNegative, true);
    // An inverted bar still needs an outline; with no line in the XML it gets the default width of
    // 0.75.
    EXPECT_EQ(series[5].negativeStroke->width, 0.75);
    ASSERT_TRUE(series[4].line);
    EXPECT_EQ(series[4].line->width, 1);
    EXPECT_EQ(series[4].line->color, PM::LayoutColor::fromHex("00FF00", 1));
    // The c:dPt entry recolours point 0 alone, whatever the colour of its series.
    EXPECT_EQ(series[4].points[0].color, PM::LayoutColor::fromHex("0000FF", 1));
}

TEST(ChartProjection, BadSeriesXMLDropsTheChart) {
    // Raw XML is read under the package XML rules: no entity declarations
    // anywhere, at most 128 levels.
    std::string tooDeep;
    // Together with the c:ser root this makes 129 levels, one more than allowed.
    for (int i = 0; i < 128; ++i) tooDeep += "<c:g>";
    for (int i = 0; i < 128; ++i) tooDeep += "</c:g>";
    // In turn: a flag that is not a boolean, two formats for one point, an index just past the
    // last permitted 999, an entity declaration that counts even inside a comment, and the nesting
    // above.
    for (const std::string& inner :
         {std::string(R"(<c:invertIfNegative val="yes"/>)"),
          std::string(R"(<c:dPt><c:idx val="3"/></c:dPt><c:dPt><c:idx val="3"/></c:dPt>)"),
          std::string(R"(<c:dPt><c:idx val="1000"/></c:dPt>)"), std::string(R"(<!-- <!ENTITY e "x"> -->)"), tooDeep}) {
        ChartSeries series = seriesOf({1});
        series.rawXML = chartXML("ser", inner);
        EXPECT_EQ(messages(laidOut(chartOf({groupOf("barChart", {series})})), "layout.chart"),
                  std::vector<std::string>{"グラフ系列の描画書式XMLが不正です。"})
            << inner;
    }
    // XML that is not well formed drops the chart as well.
    ChartSeries broken = seriesOf({1});
    broken.rawXML = "<c:ser";
    EXPECT_FALSE(projected(laidOut(chartOf({groupOf("barChart", {broken})}))));
}

TEST(ChartProjection, LineMarkersAndLabels) {
    ChartSeries series = seriesOf({1, 2});
    // The empty c:marker names no symbol, so it is treated as automatic and drawn as a circle of
    // size 5. The series name, the individual c:dLbl and the position "t" cannot be reproduced
    // exactly and lead to notices.
    series.rawXML = chartXML("ser", R"(<c:marker/><c:dLbls><c:showVal val="1"/><c:showSerName val="1"/><c:dLbl/>)"
                                    R"(<c:dLblPos val="t"/></c:dLbls>)");
    // The second series has no XML of its own, so its labels depend on the group.
    ChartGroup group = groupOf("lineChart", {series, seriesOf({3, 4})});
    group.rawXML = chartXML("lineChart", R"(<c:gapWidth val="600"/>)");  // not read for lines
    const PM::LayoutSlide slide = laidOut(chartOf({group}));
    const auto result = projected(slide);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->series[0].marker, (PM::LayoutChartMarker{"circle", 5}));
    EXPECT_EQ(result->series[0].line->width, 3);
    EXPECT_EQ(result->series[0].dataLabels->showValue, true);
    EXPECT_EQ(result->series[0].dataLabels->showPercentage, false);
    // The group's XML has no labels: its series get labels with every flag false.
    EXPECT_EQ(result->series[1].dataLabels, (PM::LayoutChartDataLabels{false, false, false}));
    // The list is compared in order: the notices of the first series come before the general one
    // for the chart.
    EXPECT_EQ(messages(slide, "layout.chartApproximation"),
              (std::vector<std::string>{
                  "個別データラベル・系列名・凡例キー・装飾文字・引出し線は基本ラベルで近似します。",
                  "グラフのマーカー auto は円で近似します。", "データラベル位置 t は基本配置で近似します。",
                  "チャートの自動目盛・軸交点・余白・字体・凡例・ラベル・既定線幅/"
                  "マーカー・未対応の点別書式は基本書式で近似します。外部データ・Excelは再計算しません。"}));
}

}  // namespace
