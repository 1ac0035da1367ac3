#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <gtest/gtest.h>

#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;

using RenderFixtures::preserve;

// A 400 × 300 chart node placed at (100, 50) on a 600 × 400 slide.
RenderedSlide renderChart(LayoutChart chart) {
    LayoutNode node;
    node.id = "chart-node";
    node.sourceElementID = "chart";
    node.size = {400, 300};
    node.transform = LayoutTransform::translation(100, 50);
    node.content = LayoutContent::chart(std::move(chart));
    LayoutSlide slide;
    slide.id = "slide";
    slide.size = {600, 400};
    slide.nodes.push_back(std::move(node));
    return SlideRenderer::png(slide, {}, 1, preserve);
}

LayoutChart oneColumn(double value) {
    return {.kind = "barChart",
            .series = {{.name = "Red", .color = {1, 0, 0, 1}, .points = {{.index = 0, .value = value}}}},
            .maximum = 10,
            .categoryCount = 1};
}

int darkPixels(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const RGBA pixel = pixels.at(x, y);
            if (pixel.red < 128 && pixel.green < 128 && pixel.blue < 128) ++count;
        }
    }
    return count;
}

TEST(ChartDrawing, DrawsTheGeometryInTheNodeBox) {
    // Plot from (42, 12), 342 × 258; the column covers x 84.75 ... 341.25 and y 141 ... 270 of the node.
    const RenderedSlide rendered = renderChart(oneColumn(5));
    EXPECT_TRUE(rendered.notices.empty());
    const Pixels pixels = Pixels::fromPNG(rendered.png);
    EXPECT_PIXEL(pixels, 100 + 213, 50 + 200, (RGBA{255, 0, 0, 255}), 2);
    EXPECT_PIXEL(pixels, 100 + 213, 50 + 100, (RGBA{255, 255, 255, 255}), 2);
    EXPECT_PIXEL(pixels, 100 + 80, 50 + 200, (RGBA{255, 255, 255, 255}), 2);
}

TEST(ChartDrawing, LabelsAreDrawn) {
    LayoutChart chart = oneColumn(5);
    chart.title = "Sales 2024";
    const Pixels pixels = Pixels::fromPNG(renderChart(chart).png);
    // The title row is centred on y = 17 of the node, the plot below it.
    EXPECT_GT(darkPixels(pixels, 100, 50 + 10, 500, 50 + 25), 20);
    EXPECT_EQ(darkPixels(pixels, 100, 50 + 30, 500, 50 + 40), 0);
}

TEST(ChartDrawing, ARefusedChartShowsThePlaceholderAndOneNotice) {
    LayoutChart chart = oneColumn(5);
    chart.kind = "pieChart";
    chart.series.push_back(chart.series[0]);
    const RenderedSlide rendered = renderChart(chart);
    ASSERT_EQ(rendered.notices.size(), 1u);
    EXPECT_EQ(rendered.notices[0].elementID, "chart");
    EXPECT_EQ(rendered.notices[0].message, "グラフの種類・数値・軸・点数が不正または未対応です。説明枠で表示します。");
    const RGBA inside = Pixels::fromPNG(rendered.png).at(100 + 213, 50 + 200);
    EXPECT_FALSE(RenderFixtures::near(inside, RGBA{255, 0, 0, 255}, 60)) << "no column is drawn";
}

}  // namespace
