/*
 * These tests lay out SmartArt hosts and check which source is shown: the stored drawing, fitted
 * into the host's frame, or the diagram's data texts when that drawing cannot be used. diagramHost
 * builds a complete host, and each test changes its own copy. The last test covers the slide's
 * extracted text, which also gathers text from groups and charts.
 */
#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Diagram;
using SlideCore::Rect;

// A diagram host of 300 × 150 whose stored drawing (frame 100 × 50, child
// space 200 × 100) holds a group s3 with one shape s4.
Element diagramHost() {
    Element inner = shape("s4", {0, 0, 200, 100});
    Element stored;
    stored.id = "s3";
    stored.kind = Element::Kind::group;
    stored.frame = Rect{0, 0, 200, 100};
    stored.childFrame = Rect{0, 0, 200, 100};
    stored.children = {inner};

    Diagram diagram;
    diagram.drawing = SlideCore::PartReference{.relationshipID = "rId9", .path = "ppt/diagrams/drawing1.xml"};
    // The drawing halves its child space, 200 × 100 into 100 × 50, and the host then enlarges it
    // three times to 300 × 150.
    diagram.drawingFrame = Rect{0, 0, 100, 50};
    diagram.drawingChildFrame = Rect{0, 0, 200, 100};
    diagram.elements = {stored};
    diagram.dataTexts = {"Plan", "Do"};

    Element host = shape("D", {0, 0, 300, 150});
    host.kind = Element::Kind::opaque;
    host.fill.reset();
    host.diagram = diagram;
    return host;
}

TEST(DiagramProjection, StoredDrawingIsFittedIntoTheHost) {
    Element host = diagramHost();
    // Effects that are present but empty are enough for the notice.
    host.effects = SlideCore::ElementEffects{.direct = std::vector<SlideCore::VisualEffect>{}};
    const PM::LayoutSlide slide = layoutSlide({host});
    ASSERT_EQ(slide.nodes.size(), 1u);
    // The id joins the host's id, "diagram" and the shape's own id; the group s3 does not appear
    // in it.
    const PM::LayoutNode& drawn = node(slide, "D/diagram/s4");
    // The far corner goes through both scales: (200, 100) becomes (100, 50), then (300, 150).
    EXPECT_EQ(drawn.transform.apply(200, 100), (PM::LayoutPoint{300, 150}));
    EXPECT_EQ(messages(slide, "layout.effects"),
              std::vector<std::string>{"SmartArt全体の効果は未対応です。保存済み個別要素の効果を使用します。"});
    // The text comes from the data texts even though the stored shapes are what is drawn.
    EXPECT_EQ(slide.extractedText, "Plan\nDo");
}

TEST(DiagramProjection, WithoutAUsableDrawingTheDataTextsAreShown) {
    Element undrawn = diagramHost();
    // The stored elements are still there, but without the reference to the drawing part they are
    // not used.
    undrawn.diagram->drawing.reset();
    Element empty = diagramHost();
    empty.id = "E";
    // Here the reference exists but nothing is stored to draw, and with no texts either a fixed
    // label is shown.
    empty.diagram->elements.clear();
    empty.diagram->dataTexts.clear();
    const PM::LayoutSlide slide = layoutSlide({undrawn, empty});
    EXPECT_EQ(node(slide, "D").content, PM::LayoutContent::unsupported("Plan・Do"));
    EXPECT_EQ(node(slide, "E").content, PM::LayoutContent::unsupported("未対応SmartArt"));
    EXPECT_EQ(messages(slide, "layout.diagram"),
              (std::vector<std::string>{"SmartArtの保存済み描画がありません。データの文字を説明枠に残します。",
                                        "SmartArtの保存済み座標領域を解決できません。"}));
}

TEST(ExtractedText, SkipsEmptyElementsAndLooksIntoGroupsAndCharts) {
    Element empty = textBox("E", "");
    Element inner = textBox("B", "B");
    Element group;
    group.id = "G";
    group.kind = Element::Kind::group;
    group.frame = Rect{0, 0, 10, 10};
    group.childFrame = Rect{0, 0, 10, 10};
    group.children = {inner};

    SlideCore::ChartSeries series;
    series.values = SlideCore::ChartData{};
    series.values->points = {{0, "1"}, {1, "2"}};
    SlideCore::ChartGroup plot;
    plot.kind = "barChart";
    plot.series = {series};
    Element chart = shape("C");
    chart.chart = SlideCore::Chart{};
    chart.chart->title = "T";
    chart.chart->groups = {plot};

    const PM::LayoutSlide slide = layoutSlide({textBox("A", "A\n\nA2"), empty, group, chart});
    // The empty text box leaves no blank line, while the blank line inside A is kept. The untitled
    // series gives a line that starts with a space before its values.
    EXPECT_EQ(slide.extractedText, "A\n\nA2\nB\nT\n 1 2");
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
