#include "SceneFixtures.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace Orvessa::PresentationModel;
using SceneFixtures::barChart;
using Kind = JSONDecodingError::Kind;

LayoutChart bareChart() {
    return {.kind = "pieChart",
            .series = {{.name = "Share", .color = LayoutColor::black, .points = {{.index = 0, .value = 1}}}},
            .maximum = 1,
            .categoryCount = 1};
}

TEST(LayoutChartJSON, AbsentOptionalsWriteNoKeyAndReadBackEqual) {
    const LayoutChart chart = bareChart();
    const JSONValue json = encodeJSON(chart);
    for (const char* key :
         {"title", "grouping", "holeSize", "xMinimum", "xMaximum", "scatterStyle", "categoryAxisStyle",
          "valueAxisStyle", "xAxisStyle", "gapWidth", "overlap", "legendPosition"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json["series"][0].size(), 3u);  // name, color, points
    EXPECT_EQ(json["series"][0]["points"][0], JSONValue::parse(R"({"index":0,"value":1.0})"));
    EXPECT_EQ(decodeJSON<LayoutChart>(json), chart);

    JSONValue withNulls = json;
    withNulls["legendPosition"] = nullptr;
    withNulls["grouping"] = nullptr;
    EXPECT_EQ(decodeJSON<LayoutChart>(withNulls), chart);
}

TEST(LayoutChartJSON, EveryMemberRoundTrips) {
    LayoutChart chart = barChart();
    chart.holeSize = 0.5;
    chart.xMinimum = -1;
    chart.xMaximum = 2;
    chart.scatterStyle = "lineMarker";
    chart.categoryAxisStyle = LayoutChartAxisStyle{.orientation = "maxMin", .numberFormat = "0%"};
    chart.xAxisStyle = LayoutChartAxisStyle{.majorUnit = 0.25};
    chart.overlap = -100;
    chart.legendPosition = "tr";
    LayoutChartSeries& series = chart.series.front();
    series.kind = "lineChart";
    series.line = LayoutStroke{.color = LayoutColor::white, .width = 2, .join = LayoutLineJoin::round};
    series.lineVisible = false;
    series.marker = LayoutChartMarker{"diamond", 7};
    series.negativeStroke = LayoutStroke{.color = LayoutColor::black, .width = 0.5};
    series.points[1].xValue = 3.5;
    series.points[1].color = LayoutColor{1, 0, 0, 1};
    series.points[1].invertIfNegative = false;
    EXPECT_EQ(decodeJSON<LayoutChart>(parseJSON(writeJSON(encodeJSON(chart)))), chart);
}

TEST(LayoutChartJSON, RequiredMembersMustBePresentAndAnyWordReads) {
    JSONValue json = encodeJSON(bareChart());
    json.erase("categoryCount");
    try {
        decodeJSON<LayoutChart>(json);
        ADD_FAILURE() << "decoded";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.kind(), Kind::keyNotFound);
    }
    JSONValue noMarkerSize = encodeJSON(bareChart());
    noMarkerSize["series"][0]["marker"] = {{"symbol", "circle"}};
    EXPECT_THROW(decodeJSON<LayoutChart>(noMarkerSize), JSONDecodingError);

    // Words the renderer refuses are still values.
    LayoutChart odd = bareChart();
    odd.kind = "radarChart";
    odd.grouping = "sideways";
    odd.series[0].marker = LayoutChartMarker{"star", 1.5};
    EXPECT_EQ(decodeJSON<LayoutChart>(encodeJSON(odd)), odd);
}

TEST(LayoutChart, TextsCompareUnderCanonicalEquivalence) {
    const std::string composed = "Caf\u00e9";
    const std::string decomposed = "Cafe\u0301";
    LayoutChart a = bareChart();
    LayoutChart b = bareChart();
    a.title = composed;
    b.title = decomposed;
    a.series[0].name = composed;
    b.series[0].name = decomposed;
    a.series[0].points[0].label = composed;
    b.series[0].points[0].label = decomposed;
    EXPECT_EQ(a, b);
    b.series[0].points[0].label = "Cafe";
    EXPECT_NE(a, b);
}

TEST(LayoutChart, EqualityTellsAbsentFromSetAndNaNFromItself) {
    LayoutChart set = bareChart();
    set.holeSize = 0.5;
    EXPECT_NE(bareChart(), set);
    LayoutChart labelled = bareChart();
    labelled.series[0].dataLabels = LayoutChartDataLabels{};
    EXPECT_NE(bareChart(), labelled);

    LayoutChart broken = bareChart();
    broken.series[0].points[0].value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(broken, broken);
    LayoutChart unbounded = bareChart();
    unbounded.maximum = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(unbounded, unbounded);
}

}  // namespace
