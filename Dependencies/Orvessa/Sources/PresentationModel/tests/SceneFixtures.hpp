/*
 * Builds layout values by hand, so a test gets a scene with known contents without reading a deck.
 * The small builders fill in defaults, and their callers then assign further members on the
 * returned value. The whole document is assembled from them: nodes go into slides, and slides into
 * the document, by copy, so each piece has to be finished before it is passed on. Nodes, tables,
 * assets and notices refer to one another by string ids, which must be kept in step. No state is
 * held between calls.
 */
#pragma once
// Small scenes built in code for the model's tests.
#include <Orvessa/PresentationModel/LayoutJSON.hpp>

#include <string>
#include <vector>

namespace SceneFixtures {

using namespace Orvessa::PresentationModel;

inline LayoutNode node(std::string id, LayoutContent content = LayoutContent::shape(LayoutShape::rectangle)) {
    // The id is read three times, so it is copied; moving it in the first initializer would leave
    // the later ones reading a moved-from string.
    return {.id = id,
            .sourceElementID = id,
            .name = "Shape " + id,
            .size = {100, 50},
            .transform = LayoutTransform::translation(10, 20),
            .content = std::move(content)};
}

inline LayoutSlide slide(std::string id, std::vector<LayoutNode> nodes = {}) {
    return {.id = std::move(id), .name = "Slide", .size = {960, 540}, .nodes = std::move(nodes)};
}

inline LayoutChart barChart() {
    // The indices 0 and 1 agree with the category count of 2 below, and both values, 4.5 and -2,
    // lie within the axis range of -5 to 5. The second point has no label.
    LayoutChartSeries sales{.name = "Sales",
                            .color = LayoutColor::fromHex("2364AA", 1),
                            .points = {{.index = 0, .value = 4.5, .label = "Q1"}, {.index = 1, .value = -2}}};
    // The point at -2 is the one this flag can apply to.
    sales.invertIfNegative = true;
    sales.dataLabels = LayoutChartDataLabels{.showValue = true, .position = "outEnd", .separator = ", "};
    LayoutChart chart{.kind = "barChart",
                      .series = {sales},
                      .title = "Quarterly",
                      .showLegend = true,
                      .showValueAxis = true,
                      .minimum = -5,
                      .maximum = 5,
                      .categoryCount = 2};
    chart.grouping = "clustered";
    chart.gapWidth = 150;
    chart.valueAxisStyle = LayoutChartAxisStyle{.orientation = "minMax", .majorUnit = 1};
    return chart;
}

/// A document that touches every kind of content and most optional members.
inline LayoutDocument sampleDocument() {
    LayoutNode picture = node("pic", LayoutContent::image("image1", "A chart of sales"));
    picture.imageCrop = LayoutImageCrop{0.1, 0, 0, 0.2};
    // Must equal the key of an asset listed at the end; that entry exists but holds no bytes.
    picture.imageFallbackAssetID = "image1-fallback";
    picture.shadow = LayoutShadow{2, 3, 4, {0, 0, 0, 0.4}};

    LayoutNode box = node("text");
    box.fill = LayoutColor::fromHex("E8AA42", 1);
    box.stroke = LayoutStroke{.color = LayoutColor::black, .width = 1.5, .dash = {3, 1}, .cap = LayoutLineCap::round};
    box.text = LayoutText{.paragraphs = {{.runs = {{.text = "こんにちは", .fontSize = 24, .color = LayoutColor::black}},
                                          .alignment = "ctr",
                                          .lineSpacingValue = LayoutSpacing::percentage(1.1)}},
                          .verticalAlignment = "ctr",
                          .wrap = true};
    // Copies the transform as it stands, a translation by (10, 20); a later change to the box
    // would not reach it.
    box.textFrame = LayoutTextFrame{.originTransform = box.transform, .rotation = 15};
    box.textScale = LayoutSize{0.5, 2};
    box.gradient = LayoutGradient{{{0, LayoutColor::white}, {1, LayoutColor::black}}, 90, false};

    LayoutNode cell = node("cell 0 0");
    // The id "table" is the one given to the slide's table below.
    cell.tableCell = LayoutTableCell{"table", 0, 1, 0};
    LayoutNode drawing = node(
        "paths", LayoutContent::paths({{{LayoutPathCommand::move({0, 0}),
                                         LayoutPathCommand::cubic({1, 2}, {3, 4}, {5, 6}), LayoutPathCommand::close()},
                                        true,
                                        false,
                                        LayoutFillRule::evenodd}}));

    LayoutSlide first = slide("256", {picture, box, cell, drawing});
    first.tables = std::vector<LayoutTable>{{"table", 200, {20, 20}, LayoutTransform::identity, 0, false, false}};
    first.notes = "Speaker notes";
    first.extractedText = "こんにちは";
    // Carries the ids of this slide and its table, while the document's own notice leaves both
    // empty.
    first.notices = {{"layout.tableStyle", "表のスタイルを近似しました。", "256", "table"}};

    LayoutSlide second = slide("257", {node("chart", LayoutContent::chart(barChart())),
                                       node("odd", LayoutContent::unsupported("未対応チャート"))});
    second.isHidden = true;
    // A single stop at 0.5 leaves no pair to interpolate between, unlike the box's gradient.
    second.backgroundGradient = LayoutGradient{{{0.5, LayoutColor::white}}, 45, true};

    return {.title = "Deck",
            .slides = {first, second},
            .assets = {{"image1", SharedBytes(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'})},
                       {"image1-fallback", SharedBytes(std::vector<std::uint8_t>{})}},
            .notices = {{"reader.unknownPart", "不明なパーツを読み飛ばしました。", std::nullopt, std::nullopt}}};
}

}  // namespace SceneFixtures
