// Charts and diagrams: the numeric reading of chart points, equality with kept
// markup, and the JSON forms.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/Chart.hpp>
#include <SlideCore/Diagram.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

TEST(ChartPoint, NumberIsTheWholeTextReadInTheCLocale) {
    struct Case {
        std::string text;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"-3", -3},
        {"1e3", 1000},
        {"+0.25", 0.25},
        {"0x10", 16},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"\t1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"NaN", std::nullopt},
        {"1e999", std::nullopt},
        {"1.8e308", std::nullopt},
        {std::string("1\0"
                     "2",
                     3),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ((ChartPoint{.index = 0, .text = c.text}).number(), c.number);
    }
    EXPECT_NE((ChartPoint{0, "1"}), (ChartPoint{0, "1.0"})) << "points compare their texts, not their numbers";
}

TEST(ChartData, ReferenceWithoutCacheAndSourceNames) {
    const ChartData reference{.source = ChartData::Source::numberReference,
                              .formula = CanonicalText("Sheet1!$B$2:$B$5"),
                              .rawXML = "<c:val/>"};
    EXPECT_EQ(encodeJSON(reference),
              json(R"({"source":"numberReference","formula":"Sheet1!$B$2:$B$5","points":[],"rawXML":"<c:val/>"})"));
    EXPECT_EQ(roundTrip(reference), reference);
    EXPECT_NE(decodingFailure<ChartData>(json(R"({"source":"strCache","points":[],"rawXML":""})")), "decoded");
}

Chart sampleChart() {
    const ChartData categories{.source = ChartData::Source::stringCache,
                               .pointCount = 2,
                               .points = {{0, "East"}, {1, "West"}},
                               .rawXML = "<c:cat/>"};
    const ChartSeries series{.index = 0,
                             .order = 0,
                             .title = CanonicalText("Sales"),
                             .categories = categories,
                             .fill = Fill::solid(Color::theme("accent1")),
                             .rawXML = "<c:ser/>"};
    return Chart{
        .part = {"rId2", CanonicalText("ppt/charts/chart1.xml"), std::nullopt},
        .groups = {{.kind = "barChart",
                    .grouping = CanonicalText("clustered"),
                    .orientation = CanonicalText("col"),
                    .series = {series},
                    .axisIDs = {"1", "2"},
                    .rawXML = "<c:barChart/>"}},
        .axes = {{.kind = "valAx", .id = CanonicalText("2"), .minimum = 0, .isDeleted = false, .rawXML = "<c:valAx/>"}},
        .title = CanonicalText(""),
        .rawXML = "<c:chartSpace/>",
    };
}

TEST(Chart, RoundTripsAndComparesKeptMarkup) {
    const Chart chart = sampleChart();
    EXPECT_EQ(roundTrip(chart), chart);
    EXPECT_EQ(encodeJSON(chart)["title"], json(R"("")")) << "an empty title is still a title";
    EXPECT_FALSE(encodeJSON(Chart{.part = {"rId1"}, .rawXML = ""}).contains("title"));

    Chart otherSeriesMarkup = chart;
    otherSeriesMarkup.groups[0].series[0].rawXML = "<c:ser><c:extLst/></c:ser>";
    EXPECT_NE(otherSeriesMarkup, chart);

    Chart withNaN = chart;
    withNaN.axes[0].minimum = std::nan("");
    EXPECT_NE(withNaN, withNaN);
    EXPECT_NE(decodingFailure<Chart>(json(R"({"part":{"relationshipID":"r"},"groups":[],"rawXML":""})")), "decoded");
}

TEST(Diagram, LinksOnlyFormAndEquality) {
    const Diagram linksOnly{.data = PartReference{"rId2"},
                            .layout = PartReference{"rId3"},
                            .quickStyle = PartReference{"rId4"},
                            .colors = PartReference{"rId5"}};
    EXPECT_EQ(encodeJSON(linksOnly), json(R"({"data":{"relationshipID":"rId2"},"layout":{"relationshipID":"rId3"},
        "quickStyle":{"relationshipID":"rId4"},"colors":{"relationshipID":"rId5"},"elements":[],"dataTexts":[]})"));
    EXPECT_EQ(roundTrip(linksOnly), linksOnly);
    EXPECT_EQ(decodingFailure<Diagram>(json(R"({"elements":[]})")), "missing member \"dataTexts\"");
    EXPECT_EQ(decodeJSON<Diagram>(json(R"({"elements":[],"dataTexts":[],"drawing":null})")).drawing, std::nullopt);

    Diagram texts = linksOnly;
    texts.dataTexts = {"a", "b"};
    Diagram swapped = linksOnly;
    swapped.dataTexts = {"b", "a"};
    EXPECT_NE(texts, swapped);
    Diagram withNaN = linksOnly;
    withNaN.drawingFrame = Rect{0, 0, std::nan(""), 1};
    EXPECT_NE(withNaN, withNaN);
}

}  // namespace
}  // namespace SlideCore
