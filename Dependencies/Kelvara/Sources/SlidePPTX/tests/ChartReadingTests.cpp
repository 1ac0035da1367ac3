/*
 * Feeds small handwritten chart parts to the chart reading of a PPTXReader and compares the
 * resulting model, warnings and errors with exact expectations. The tests build a deck in memory
 * from a map of part paths to XML and pass a graphic frame's markup to readChart, which follows
 * the frame's relationship id to the chart part and returns a Chart. Warnings collect in the
 * reader rather than in the returned chart, so a test builds its own reader before it reads.
 * Malformed numbers and flags lead to empty fields or warnings, while broken references and broken
 * cache points throw.
 */
#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "AdvancedReaderFixture.hpp"
#include "ChartReading.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlidePPTX::Testing;

// The path that "../charts/chart1.xml" resolves to when taken from ppt/slides. Results, warnings
// and errors are expected to name the chart by this same string.
const std::string chartPart = "ppt/charts/chart1.xml";
// The Transitional chart namespace. chartReader binds it to the prefix c, and the Strict test
// declares it beside the Strict namespace to show that its elements are then passed over.
const std::string chartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// A deck whose slide links "rIdC" to a chart part holding `chartSpace`.
PPTXReader chartReader(const std::string& chartSpace, const std::string& chartRelationships = "") {
    // The relationship rIdI exists so that a test can point a chart frame at a relationship of the
    // wrong type. The root element and its namespaces are added here, so callers pass just the
    // children of c:chartSpace.
    std::map<std::string, std::string> parts = {
        {"ppt/slides/_rels/slide1.xml.rels",
         relationshipsXML(standardRelationship("rIdC", "chart", "../charts/chart1.xml") +
                          standardRelationship("rIdI", "image", "../media/image1.png"))},
        {chartPart, R"(<c:chartSpace xmlns:c=")" + chartNamespace +
                        R"(" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
                        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
                        chartSpace + "</c:chartSpace>"},
    };
    // A chart part without relationships of its own gets no .rels part. With them comes a workbook
    // part, so that "../embeddings/book.xlsx" has a target; two bytes are enough because no test
    // expects workbook content to be read.
    if (!chartRelationships.empty()) {
        parts["ppt/charts/_rels/chart1.xml.rels"] = relationshipsXML(chartRelationships);
        parts["ppt/embeddings/book.xlsx"] = "PK";
    }
    return readerFor(parts);
}

// Wraps the frame in a:graphicData and passes the slide's relationships and path, so ids in the
// frame resolve against the slide and not against the chart.
std::optional<Chart> readChart(const PPTXReader& reader, const std::string& frame = R"(<c:chart r:id="rIdC"/>)") {
    return readChart(reader, node("<a:graphicData>" + frame + "</a:graphicData>"), reader.relationships(slidePart),
                     slidePart);
}

// Flattens the warnings to tuples so that one comparison covers their order, texts and repeat
// counts. The part and slide id are left out and have to be checked separately.
std::vector<std::tuple<SlideWarning::Code, std::string, std::string, std::int64_t>> warningsOf(
    const PPTXReader& reader) {
    std::vector<std::tuple<SlideWarning::Code, std::string, std::string, std::int64_t>> result;
    for (const SlideWarning& warning : reader.warnings->result()) {
        result.emplace_back(warning.code, warning.element.str(), warning.message.str(), warning.count);
    }
    return result;
}

// The oddities here have matching expectations: the order "x" is no integer, the third c:axId has
// no value, "1,5" and "NaN" are no finite numbers, and the point index 5 lies outside a count of
// 5, whose indexes run from 0 to 4.
const std::string barChart =
    R"(<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>)"
    R"(<c:ser><c:idx val="0"/><c:order val="x"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val="1"/>)"
    R"(<c:pt idx="0"><c:v>Sales</c:v></c:pt></c:strCache></c:strRef></c:tx>)"
    R"(<c:cat><c:strLit><c:pt idx="0"><c:v>Q1</c:v></c:pt><c:pt idx="1"><c:v>Q2</c:v></c:pt></c:strLit></c:cat>)"
    R"(<c:val><c:numRef><c:f>Sheet1!$B$2:$B$7</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="5"/>)"
    R"(<c:pt idx="0"><c:v>1.5</c:v></c:pt><c:pt idx="2"><c:v>1,5</c:v></c:pt><c:pt idx="5"><c:v>NaN</c:v></c:pt>)"
    R"(</c:numCache></c:numRef></c:val></c:ser><c:axId val="10"/><c:axId val="20"/><c:axId/></c:barChart>)";

TEST(ChartReading, GroupsSeriesCachesAxesTitleAndLegendAreReadWithTheirXML) {
    const PPTXReader reader = chartReader(
        R"(<c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Re</a:t></a:r><a:r><a:t>venue</a:t></a:r></a:p></c:rich></c:tx>)"
        R"(</c:title><c:plotArea><c:layout/>)" +
        barChart +
        R"(<c:catAx><c:axId val="10"/><c:scaling><c:min val="abc"/></c:scaling><c:delete val="off"/><c:axPos val="b"/>)"
        R"(<c:crossAx val="20"/></c:catAx><c:valAx><c:axId val="20"/><c:scaling><c:logBase val="10"/><c:max val="1e3"/>)"
        R"(</c:scaling><c:delete val="1"/><c:numFmt formatCode="0%"/></c:valAx><c:dateAx><c:scaling><c:min val="1e999"/><c:max val="nan"/><c:logBase val="inf"/></c:scaling>)"
        R"(<c:delete/></c:dateAx>)"
        R"(<a:extLst/></c:plotArea><c:legend><c:legendPos val="r"/></c:legend></c:chart>)");
    const auto chart = readChart(reader);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->part, (PartReference{"rIdC", CanonicalText(chartPart)}));
    // The title's two runs, "Re" and "venue", are joined without a separator.
    EXPECT_EQ(chart->title, CanonicalText("Revenue"));
    EXPECT_EQ(chart->legendPosition, CanonicalText("r"));
    EXPECT_FALSE(chart->externalData);
    EXPECT_TRUE(chart->rawXML.str().starts_with("<c:chartSpace"));

    ASSERT_EQ(chart->groups.size(), 1u);
    const ChartGroup& group = chart->groups[0];
    EXPECT_EQ(group.kind, CanonicalText("barChart"));
    EXPECT_EQ(group.grouping, CanonicalText("clustered"));
    EXPECT_EQ(group.orientation, CanonicalText("col"));
    // The c:axId without a val adds no entry, not even an empty one.
    EXPECT_EQ(group.axisIDs, (std::vector<CanonicalText>{"10", "20"}));
    ASSERT_EQ(group.series.size(), 1u);
    const ChartSeries& series = group.series[0];
    EXPECT_EQ(series.index, 0);
    // This asserts that no value was read: the text "x" leaves the field empty, whereas the index
    // above holds a real 0.
    EXPECT_FALSE(series.order);
    // A title taken from a cell reference goes to titleData with its formula and cache and leaves
    // title unset. A direct c:v does the reverse, as the next test shows.
    EXPECT_FALSE(series.title);
    ASSERT_TRUE(series.titleData);
    EXPECT_EQ(series.titleData->source, ChartData::Source::stringCache);
    EXPECT_EQ(series.titleData->formula, CanonicalText("Sheet1!$B$1"));
    EXPECT_TRUE(series.titleData->rawXML.str().starts_with("<c:tx"));
    ASSERT_TRUE(series.categories);
    EXPECT_EQ(series.categories->source, ChartData::Source::stringLiteral);
    EXPECT_FALSE(series.categories->formula);
    EXPECT_EQ(series.categories->points.size(), 2u);
    ASSERT_TRUE(series.values);
    EXPECT_EQ(series.values->source, ChartData::Source::numberCache);
    EXPECT_EQ(series.values->pointCount, 5);
    EXPECT_EQ(series.values->formatCode, CanonicalText("General"));
    // Points keep their text and their own indexes, gaps included. The unreadable values are
    // neither dropped nor turned into 0, and the point beyond the declared count stays as well.
    EXPECT_EQ(series.values->points, (std::vector<ChartPoint>{{0, "1.5"}, {2, "1,5"}, {5, "NaN"}}));

    ASSERT_EQ(chart->axes.size(), 3u);
    EXPECT_EQ(chart->axes[0].kind, CanonicalText("catAx"));
    EXPECT_FALSE(chart->axes[0].minimum);
    // Comparing with false requires a value to be present, so "off" was read as a boolean. The
    // third axis has a c:delete without val, and there the field stays empty.
    EXPECT_EQ(chart->axes[0].isDeleted, false);
    EXPECT_EQ(chart->axes[0].position, CanonicalText("b"));
    EXPECT_EQ(chart->axes[0].crossAxisID, CanonicalText("20"));
    EXPECT_EQ(chart->axes[1].logarithmicBase, 10.0);
    EXPECT_EQ(chart->axes[1].maximum, 1000.0);
    EXPECT_EQ(chart->axes[1].isDeleted, true);
    EXPECT_EQ(chart->axes[1].numberFormat, CanonicalText("0%"));
    EXPECT_FALSE(chart->axes[2].isDeleted);
    // Overflow and non-finite texts are no numbers.
    EXPECT_FALSE(chart->axes[2].minimum);
    EXPECT_FALSE(chart->axes[2].maximum);
    EXPECT_FALSE(chart->axes[2].logarithmicBase);

    using enum SlideWarning::Code;
    // The values "1,5" and "NaN" share one entry with count 2, and index 5 against a count of 5
    // gives the numCache entry. The dateAx is reported for its log scale although "inf" yielded no
    // base, so that notice does not depend on a usable number.
    EXPECT_EQ(warningsOf(reader),
              (std::vector<std::tuple<SlideWarning::Code, std::string, std::string, std::int64_t>>{
                  {unsupportedContent, "pt", "不正なchart数値を字句のまま保持します", 2},
                  {unsupportedContent, "numCache", "chartのpointCountとindexが不整合です", 1},
                  {uninterpretedFormatting, "barChart",
                   "高度なchart書式・ラベルはXMLで保持します。表示は呼出側で判断してください", 1},
                  {uninterpretedFormatting, "valAx", "log軸を保持します。表示の評価は未対応です", 1},
                  {uninterpretedFormatting, "dateAx", "log軸を保持します。表示の評価は未対応です", 1},
              }));
    for (const SlideWarning& warning : reader.warnings->result()) {
        // What is found inside the chart part is reported against that part, without a slide id.
        EXPECT_EQ(warning.part, CanonicalText(chartPart));
        EXPECT_FALSE(warning.slideID);
    }
}

TEST(ChartReading, UndrawnKindsGroupingsReferencesAndWorkbooksAreFlagged) {
    const PPTXReader reader = chartReader(
        R"(<c:chart><c:title/><c:plotArea>)"
        R"(<c:bar3DChart><c:grouping val="stacked"/><c:ser><c:tx><c:v>Direct</c:v></c:tx>)"
        R"(<c:cat/><c:val><c:numRef><c:f>Sheet1!$A$1</c:f></c:numRef></c:val>)"
        R"(</c:ser></c:bar3DChart>)"
        R"(<c:lineChart><c:ser><c:cat><c:multiLvlStrRef><c:multiLvlStrCache><c:ptCount val="-1"/>)"
        R"(<c:lvl><c:pt idx="0"><c:v>a</c:v></c:pt></c:lvl></c:multiLvlStrCache></c:multiLvlStrRef></c:cat></c:ser>)"
        R"(</c:lineChart></c:plotArea></c:chart><c:externalData r:id="rIdW"/>)",
        standardRelationship("rIdW", "package", "../embeddings/book.xlsx"));
    const auto chart = readChart(reader);
    ASSERT_TRUE(chart);
    // An empty c:title gives an empty text, which differs from having no title.
    EXPECT_EQ(chart->title, CanonicalText(""));
    // The id rIdW is looked up in the chart's own relationships and its target is resolved from
    // ppt/charts, which gives ppt/embeddings/book.xlsx.
    EXPECT_EQ(chart->externalData, (PartReference{"rIdW", CanonicalText("ppt/embeddings/book.xlsx")}));
    ASSERT_EQ(chart->groups.size(), 2u);
    const ChartSeries& bar = chart->groups[0].series.at(0);
    EXPECT_EQ(chart->groups[0].grouping, CanonicalText("stacked"));
    EXPECT_EQ(bar.title, CanonicalText("Direct"));
    EXPECT_FALSE(bar.titleData);
    // An empty c:cat yields no data at all, while the c:val below, with a formula but no cache,
    // yields data without points. Both are reported with the same message.
    EXPECT_FALSE(bar.categories);
    ASSERT_TRUE(bar.values);
    EXPECT_EQ(bar.values->source, ChartData::Source::numberReference);
    EXPECT_EQ(bar.values->formula, CanonicalText("Sheet1!$A$1"));
    EXPECT_TRUE(bar.values->points.empty());
    const ChartData& levels = *chart->groups[1].series.at(0).categories;
    EXPECT_EQ(levels.source, ChartData::Source::multiLevelStringCache);
    // Points nested in c:lvl are not flattened into the list. The count of -1 is kept as read even
    // though it is reported as inconsistent.
    EXPECT_TRUE(levels.points.empty());
    EXPECT_EQ(levels.pointCount, -1);

    using enum SlideWarning::Code;
    // The formatting entry for bar3DChart counts 2 because the general notice, which lineChart
    // shows alone, folds into the grouping notice of the same element and code.
    EXPECT_EQ(warningsOf(reader),
              (std::vector<std::tuple<SlideWarning::Code, std::string, std::string, std::int64_t>>{
                  {unsupportedContent, "bar3DChart", "このchart種別の表示は未対応です", 1},
                  {uninterpretedFormatting, "bar3DChart", "積上げ等のgroupingを保持します", 2},
                  {unsupportedContent, "cat", "chartのキャッシュが欠落または未対応です", 1},
                  {unsupportedContent, "val", "chartのキャッシュが欠落または未対応です", 1},
                  // The multi-level notice folds into the count of the same place's first warning.
                  {unsupportedContent, "multiLvlStrCache", "chartのpointCountとindexが不整合です", 2},
                  {uninterpretedFormatting, "lineChart",
                   "高度なchart書式・ラベルはXMLで保持します。表示は呼出側で判断してください", 1},
                  {unsupportedContent, "externalData", "外部・埋込workbookは再計算しません", 1},
              }));
}

TEST(ChartReading, FramesWithoutAChartOrWithAnExternalOneReadNothingFromAPart) {
    const PPTXReader reader = chartReader("");
    // The id rIdC is valid here, but x:chart does not carry the chart prefix, so the frame counts
    // as having no chart and the result is empty rather than an error.
    EXPECT_FALSE(readChart(reader, R"(<a:tbl/><x:chart r:id="rIdC"/>)"));
    EXPECT_FALSE(readChart(reader, nullptr, {}, slidePart));
    EXPECT_TRUE(reader.warnings->result().empty());

    const PPTXReader external =
        readerFor({{"ppt/slides/_rels/slide1.xml.rels",
                    relationshipsXML(standardRelationship("rIdC", "chart", "https://example.com/c.xml", "External"))}});
    const auto chart = readChart(external);
    ASSERT_TRUE(chart);
    // An external target has no path inside the package. The second member is therefore empty and
    // the address stands in the third.
    EXPECT_EQ(chart->part, (PartReference{"rIdC", std::nullopt, CanonicalText("https://example.com/c.xml")}));
    EXPECT_TRUE(chart->groups.empty());
    // With no part to quote, the raw XML is that of the frame's own element. The space after
    // "c:chart" tells it apart from a c:chartSpace root.
    EXPECT_TRUE(chart->rawXML.str().starts_with("<c:chart "));
    ASSERT_EQ(external.warnings->result().size(), 1u);
    // The warning names the slide, since that is where the external reference stands.
    EXPECT_EQ(external.warnings->result()[0].part, CanonicalText(slidePart));
    EXPECT_EQ(external.warnings->result()[0].message, CanonicalText("外部chartを取得しません"));
}

TEST(ChartReading, AStrictChartSpaceIsReadInItsOwnNamespaceOnly) {
    const PPTXReader reader =
        readerFor({{"ppt/slides/_rels/slide1.xml.rels",
                    relationshipsXML(standardRelationship("rIdC", "chart", "../charts/c.xml"))},
                   {"ppt/charts/c.xml",
                    R"(<s:chartSpace xmlns:s="http://purl.oclc.org/ooxml/drawingml/chart" xmlns:c=")" + chartNamespace +
                        R"("><s:chart><s:plotArea><c:barChart/><s:pieChart/></s:plotArea></s:chart>)"
                        R"(<c:chart/></s:chartSpace>)"}});
    const auto chart = readChart(reader);
    ASSERT_TRUE(chart);
    // Of the two groups in the plot area, c:barChart belongs to the Transitional namespace and is
    // skipped. The stray c:chart beside s:chart is ignored too.
    ASSERT_EQ(chart->groups.size(), 1u);
    EXPECT_EQ(chart->groups[0].kind, CanonicalText("pieChart"));
}

TEST(ChartReading, BrokenReferencesPartsAndCachePointsFailTheChart) {
    const std::string cachePointError = "chartのcache pointが不正または重複しています";
    // Puts the points into an otherwise well-formed line chart, so that a failure can be traced to
    // the points alone.
    const auto withValues = [](const std::string& points) {
        return R"(<c:chart><c:plotArea><c:lineChart><c:ser><c:val><c:numLit>)" + points +
               R"(</c:numLit></c:val></c:ser></c:lineChart></c:plotArea></c:chart>)";
    };
    // The first three cases fail while the slide's reference is resolved and name the slide. The
    // rIdX case fails inside the chart and names the chart part. The cache point cases cover a
    // duplicate index, a negative one, "1.0" in place of an integer, no index, and no c:v.
    const struct {
        std::string frame;
        std::string chartSpace;
        SlideError error;
    } cases[] = {
        {R"(<c:chart/>)", "", SlideError::invalidRelationship(slidePart, "chartのrelationshipがありません")},
        {R"(<c:chart r:id="rId404"/>)", "", SlideError::invalidRelationship(slidePart, "型または参照先が不正: rId404")},
        {R"(<c:chart r:id="rIdI"/>)", "", SlideError::invalidRelationship(slidePart, "型または参照先が不正: rIdI")},
        {R"(<c:chart r:id="rIdC"/>)", "<c:chart/>", SlideError::corruptedPackage("chartのplotAreaがありません")},
        {R"(<c:chart r:id="rIdC"/>)", R"(<c:chart><c:plotArea/></c:chart><c:externalData r:id="rIdX"/>)",
         SlideError::invalidRelationship(chartPart, "型または参照先が不正: rIdX")},
        {R"(<c:chart r:id="rIdC"/>)",
         withValues(R"(<c:pt idx="1"><c:v>1</c:v></c:pt><c:pt idx="1"><c:v>2</c:v></c:pt>)"),
         SlideError::corruptedPackage(cachePointError)},
        {R"(<c:chart r:id="rIdC"/>)", withValues(R"(<c:pt idx="-1"><c:v>1</c:v></c:pt>)"),
         SlideError::corruptedPackage(cachePointError)},
        {R"(<c:chart r:id="rIdC"/>)", withValues(R"(<c:pt idx="1.0"><c:v>1</c:v></c:pt>)"),
         SlideError::corruptedPackage(cachePointError)},
        {R"(<c:chart r:id="rIdC"/>)", withValues(R"(<c:pt><c:v>1</c:v></c:pt>)"),
         SlideError::corruptedPackage(cachePointError)},
        {R"(<c:chart r:id="rIdC"/>)", withValues(R"(<c:pt idx="0"/>)"), SlideError::corruptedPackage(cachePointError)},
    };
    for (const auto& [frame, chartSpace, error] : cases) {
        SCOPED_TRACE(frame + chartSpace);
        // A new reader for each case keeps one failure from influencing the next.
        const PPTXReader reader = chartReader(chartSpace);
        EXPECT_EQ(slideErrorOf([&] { readChart(reader, frame); }), error);
    }

    // The relationship has the chart type, but its target resolves to the slide itself, whose root
    // is no chartSpace. A matching relationship type is therefore not enough.
    const PPTXReader notAChart = readerFor(
        {{"ppt/slides/_rels/slide1.xml.rels", relationshipsXML(standardRelationship("rIdC", "chart", "slide1.xml"))}});
    EXPECT_EQ(slideErrorOf([&] { readChart(notAChart); }), SlideError::corruptedPackage("不正なchart: " + slidePart));
}

}  // namespace
}  // namespace SlidePPTX
