#include <Orvessa/PresentationModel/LineStrokeGeometry.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CairoHandles.hpp"
#include "RenderFixtures.hpp"
#include "StrokeDrawing.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;
using Kind = LayoutLineEndKind;

using RenderFixtures::black;
using RenderFixtures::white;

const std::string unresolvedNotice = "閉じた輪郭の破線位相はPowerPointの配置規約と一致しない場合があります。";
const std::string separateTranslucentDash =
    "透明な線と線端を含む複合パスの未確定な閉じた破線は別々に描画するため、重なりの透明度に差が出る場合があります。";
const std::string openArrowMessage = "開いた矢印の先端と丸い翼端を描きます。翼の長さはPowerPoint比較に基づく近似です。";

PathCommands line(LayoutPoint from, LayoutPoint to) {
    return {LayoutPathCommand::move(from), LayoutPathCommand::line(to)};
}

PathCommands rectangle(double left, double top, double right, double bottom) {
    return {LayoutPathCommand::move({left, top}), LayoutPathCommand::line({right, top}),
            LayoutPathCommand::line({right, bottom}), LayoutPathCommand::line({left, bottom}),
            LayoutPathCommand::close()};
}

LayoutStroke stroke(double width, std::vector<double> dash = {}, std::optional<LayoutLineCap> cap = {}) {
    return {.color = LayoutColor::black, .width = width, .dash = std::move(dash), .cap = cap};
}

struct StrokedPixels {
    Pixels pixels;
    std::vector<std::string> messages;
};

/// Strokes the path on a white surface whose user units are `scale` pixels.
StrokedPixels draw(const LayoutStroke& stroke, const PathCommands& path, bool decorations = true, double scale = 1,
                   int width = 200, int height = 120) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    cairo_scale(context.get(), scale, scale);
    std::vector<std::string> messages = drawStroke(stroke, path, context.get(), decorations, std::nullopt);
    EXPECT_EQ(cairo_status(context.get()), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(surface.get());
    return {Pixels::fromSurface(surface.get()), std::move(messages)};
}

TEST(StrokeDrawing, RoundAndSquareCapsKeepTheStoredDashLengths) {
    // A 4-point line from x = 10 with dashes of 8 and gaps of 8: every cap
    // style shows dashes 8 long; round and square ones start half a width early.
    struct Case {
        const char* name;
        std::optional<LayoutLineCap> cap;
        std::vector<int> on;
        std::vector<int> off;
    };
    const Case cases[] = {
        {"flat", LayoutLineCap::flat, {10, 17, 26, 33}, {9, 18, 25, 34}},
        {"square", LayoutLineCap::square, {8, 15, 24, 31}, {7, 16, 23, 32}},
        {"round", LayoutLineCap::round, {9, 14, 25, 30}, {6, 17, 22, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StrokedPixels drawn = draw(stroke(4, {8, 8}, c.cap), line({10, 20}, {190, 20}));
        EXPECT_TRUE(drawn.messages.empty());
        for (int x : c.on) EXPECT_PIXEL(drawn.pixels, x, 20, black, 0);
        for (int x : c.off) EXPECT_PIXEL(drawn.pixels, x, 20, white, 0);
    }
}

TEST(StrokeDrawing, ASquareCappedDashedRectangleStartsItsDashesOnTheLastCorner) {
    // Width 4, dashes 16 and gaps 8 drawn as [12, 12] from phase -2, beginning
    // at the bottom-left corner and running up the left side.
    const StrokedPixels drawn = draw(stroke(4, {16, 8}, LayoutLineCap::square), rectangle(20, 20, 180, 100));
    EXPECT_TRUE(drawn.messages.empty());
    for (int y : {99, 84, 75, 60}) EXPECT_PIXEL(drawn.pixels, 19, y, black, 0);
    for (int y : {100, 83, 76, 59}) EXPECT_PIXEL(drawn.pixels, 19, y, white, 0);
    EXPECT_PIXEL(drawn.pixels, 18, 18, black, 0);  // a dash runs round the top-left corner

    const StrokedPixels round = draw(stroke(4, {16, 8}, LayoutLineCap::round), rectangle(20, 20, 180, 100));
    EXPECT_EQ(round.messages, std::vector<std::string>{unresolvedNotice});
}

TEST(StrokeDrawing, TheContextTransformDecidesWhetherADottedCurveCanBeFlattened) {
    // An ellipse of four cubics, dotted with square caps.
    constexpr double k = 0.5522847498307936;
    const PathCommands ellipse = {LayoutPathCommand::move({90, 50}),
                                  LayoutPathCommand::cubic({90, 50 + 20 * k}, {50 + 40 * k, 70}, {50, 70}),
                                  LayoutPathCommand::cubic({50 - 40 * k, 70}, {10, 50 + 20 * k}, {10, 50}),
                                  LayoutPathCommand::cubic({10, 50 - 20 * k}, {50 - 40 * k, 30}, {50, 30}),
                                  LayoutPathCommand::cubic({50 + 40 * k, 30}, {90, 50 - 20 * k}, {90, 50}),
                                  LayoutPathCommand::close()};
    const StrokedPixels drawn = draw(stroke(2, {2, 4}, LayoutLineCap::square), ellipse, false, 2);
    ASSERT_EQ(drawn.messages.size(), 1u);
    EXPECT_EQ(drawn.messages[0], *LineStrokeGeometry::notice(LineStrokeGeometry::ClosedDashStatus::approximatedCurve));
}

TEST(StrokeDrawing, TooManyDashIntervalsFallBackToThePlainDash) {
    const StrokedPixels drawn = draw(stroke(1, {1, 1}, LayoutLineCap::square), rectangle(10.5, 10.5, 100'000, 100'000));
    EXPECT_EQ(drawn.messages, std::vector<std::string>{std::string(
                                  *LineStrokeGeometry::notice(LineStrokeGeometry::ClosedDashStatus::budgetExceeded))});
    // Drawn from the first corner with phase 0: a square dot on the corner, a gap, the next dot.
    EXPECT_PIXEL(drawn.pixels, 10, 10, black, 0);
    EXPECT_PIXEL(drawn.pixels, 11, 10, white, 0);
    EXPECT_PIXEL(drawn.pixels, 12, 10, black, 0);
}

TEST(StrokeDrawing, ALineShorterThanItsHeadsDrawsOnlyTheHeads) {
    LayoutStroke arrows = stroke(2);
    arrows.startArrow = arrows.endArrow = true;  // triangles 6 long: each takes 5 off an 8-point shaft
    const StrokedPixels drawn = draw(arrows, line({50, 20}, {58, 20}));
    for (int x : {52, 54, 55}) EXPECT_PIXEL(drawn.pixels, x, 20, black, 0);
    EXPECT_PIXEL(drawn.pixels, 53, 18, black, 0);  // wider than the shaft: a head
    EXPECT_PIXEL(drawn.pixels, 47, 20, white, 0);
    EXPECT_PIXEL(drawn.pixels, 60, 20, white, 0);
    EXPECT_TRUE(drawn.messages.empty());
}

TEST(StrokeDrawing, ATranslucentShaftAndItsHeadArePaintedOnce) {
    // A 6-point shaft stops 15 short of the end; the 18-point head overlaps its last 3 points.
    LayoutStroke translucent = stroke(6);
    translucent.color = LayoutColor{0, 0, 0, 0.5};
    translucent.endDecoration = LayoutLineEnd{Kind::triangle, 3, 3};
    const StrokedPixels drawn = draw(translucent, line({10, 30}, {110, 30}));
    const RGBA half{128, 128, 128};
    EXPECT_PIXEL(drawn.pixels, 50, 30, half, 1);   // shaft only
    EXPECT_PIXEL(drawn.pixels, 93, 30, half, 1);   // shaft under the head
    EXPECT_PIXEL(drawn.pixels, 100, 30, half, 1);  // head only
    EXPECT_PIXEL(drawn.pixels, 93, 36, half, 1);   // head beyond the shaft's edge
    EXPECT_TRUE(drawn.messages.empty());

    // The same stroke opaque is painted part by part, and still black throughout.
    translucent.color.alpha = 1;
    const StrokedPixels opaque = draw(translucent, line({10, 30}, {110, 30}));
    for (int x : {50, 93, 100}) EXPECT_PIXEL(opaque.pixels, x, 30, black, 0);
}

TEST(StrokeDrawing, OpenArrowWingsMeetOnTheEndPointAndAreReported) {
    struct Case {
        const char* name;
        double widthFactor;
        std::vector<std::pair<int, int>> on;
    };
    const Case cases[] = {
        {"wings of width 3: their outer corner is the end point", 3, {{57, 20}, {47, 15}, {47, 24}}},
        {"width 0: the folded wings end on the end point", 0, {{59, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutStroke open = stroke(4);
        open.endDecoration = LayoutLineEnd{Kind::arrow, c.widthFactor, 3};
        const StrokedPixels drawn = draw(open, line({10, 20}, {60, 20}));
        for (auto [x, y] : c.on) EXPECT_PIXEL(drawn.pixels, x, y, black, 10);
        EXPECT_PIXEL(drawn.pixels, 60, 20, white, 0);
        EXPECT_EQ(drawn.messages, std::vector<std::string>{openArrowMessage});
    }
}

TEST(StrokeDrawing, WithoutDecorationsNoHeadIsDrawnAndNoArrowReported) {
    LayoutStroke open = stroke(4);
    open.endDecoration = LayoutLineEnd{Kind::arrow, 3, 3};
    open.startArrow = true;
    const StrokedPixels drawn = draw(open, line({10, 20}, {60, 20}), false);
    EXPECT_PIXEL(drawn.pixels, 59, 20, black, 0);  // the shaft runs to the end
    EXPECT_PIXEL(drawn.pixels, 13, 24, white, 0);  // where the start's triangle would be
    EXPECT_TRUE(drawn.messages.empty());
}

TEST(StrokeDrawing, MessagesComeOnceEachInAscendingOrder) {
    // Two unresolved dashed outlines and an open arrow in one translucent path:
    // the outlines are stroked apart from the united arrow, and say so once.
    PathCommands path = rectangle(10, 10, 60, 60);
    const PathCommands second = rectangle(70, 10, 120, 60);
    const PathCommands open = line({10, 90}, {150, 90});
    path.insert(path.end(), second.begin(), second.end());
    path.insert(path.end(), open.begin(), open.end());
    LayoutStroke mixed = stroke(2, {6, 4}, LayoutLineCap::round);
    mixed.color = LayoutColor{0, 0, 1, 0.5};
    mixed.endDecoration = LayoutLineEnd{Kind::arrow, 2, 2};
    const StrokedPixels drawn = draw(mixed, path);
    std::vector<std::string> expected{unresolvedNotice, separateTranslucentDash, openArrowMessage};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn.messages, expected);
}

TEST(StrokeDrawing, StraightStrokesOnARasterFillWholePixels) {
    // Widths round to whole pixels, never under one, and each edge to the
    // nearest pixel boundary (halves up), so a rule is solid wherever it falls:
    // a 0.75-point table rule at 4/3 pixels a point is one dark pixel.
    struct Case {
        const char* name;
        double width;
        double scale;
        double x;
        std::vector<int> inked;
    };
    const Case cases[] = {
        {"rule between pixels", 0.75, 4.0 / 3, 12.6, {16}},
        {"rule centred on a boundary", 0.75, 4.0 / 3, 12, {16}},
        {"hairline", 0.25, 1, 20.5, {20}},
        {"one and a half pixels", 1.5, 1, 20.3, {19, 20}},
        {"three and a half pixels", 3.4, 1, 20, {19, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StrokedPixels drawn = draw(stroke(c.width), line({c.x, 10}, {c.x, 80}), false, c.scale);
        for (int x : c.inked) EXPECT_PIXEL(drawn.pixels, x, 40, black, 0);
        EXPECT_PIXEL(drawn.pixels, c.inked.front() - 1, 40, white, 0);
        EXPECT_PIXEL(drawn.pixels, c.inked.back() + 1, 40, white, 0);
    }

    // Every side of a frame, the closing one included; corners keep meeting.
    const StrokedPixels frame = draw(stroke(0.75), rectangle(12.6, 12.6, 60.3, 45), false, 4.0 / 3);
    for (auto [x, y] : {std::pair{16, 40}, {80, 40}, {40, 16}, {40, 60}, {16, 16}, {80, 60}})
        EXPECT_PIXEL(frame.pixels, x, y, black, 0);
    for (auto [x, y] : {std::pair{15, 40}, {17, 40}, {79, 40}, {81, 40}, {40, 59}, {40, 61}})
        EXPECT_PIXEL(frame.pixels, x, y, white, 0);
}

TEST(StrokeDrawing, SlantedPathsAndVectorTargetsKeepTheExactStroke) {
    const auto isGrey = [](const Pixels& pixels, int x, int y) {
        const int level = pixels.at(x, y).red;
        return level > 0 && level < 255;
    };
    // One slanted segment leaves the whole path where it was: the vertical
    // part at 16.8 pixels shares its one pixel of width between two columns.
    const PathCommands bent = {LayoutPathCommand::move({12.6, 10}), LayoutPathCommand::line({12.6, 60}),
                               LayoutPathCommand::line({50, 80})};
    const StrokedPixels slanted = draw(stroke(0.75), bent, false, 4.0 / 3);
    EXPECT_TRUE(isGrey(slanted.pixels, 16, 40));
    EXPECT_TRUE(isGrey(slanted.pixels, 17, 40));

    // Recorded for vector output, then played onto pixels: no grid was known.
    CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    {
        CairoContext context(cairo_create(recording.get()));
        cairo_scale(context.get(), 4.0 / 3, 4.0 / 3);
        drawStroke(stroke(0.75), line({12.6, 10}, {12.6, 80}), context.get(), false, std::nullopt);
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 120));
    CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    cairo_set_source_surface(context.get(), recording.get(), 0, 0);
    cairo_paint(context.get());
    cairo_surface_flush(surface.get());
    const Pixels played = Pixels::fromSurface(surface.get());
    EXPECT_TRUE(isGrey(played, 16, 40));
    EXPECT_TRUE(isGrey(played, 17, 40));
}

TEST(StrokeDrawing, NothingIsDrawnForAWidthThatIsNotAboveZero) {
    for (double width : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        LayoutStroke unusable = stroke(width, {4, 4}, LayoutLineCap::round);
        unusable.endArrow = true;
        const StrokedPixels drawn = draw(unusable, rectangle(10, 10, 60, 60));
        EXPECT_TRUE(drawn.messages.empty());
        EXPECT_PIXEL(drawn.pixels, 10, 10, white, 0);
    }
}

TEST(StrokeDrawing, LeavesTheContextAsFound) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40));
    CairoContext context(cairo_create(surface.get()));
    cairo_t* c = context.get();
    cairo_set_source_rgb(c, 0, 1, 0);
    cairo_set_line_width(c, 7);
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    LayoutStroke translucent = stroke(2, {3, 1}, LayoutLineCap::square);
    translucent.color.alpha = 0.5;
    translucent.startDecoration = LayoutLineEnd{Kind::oval, 2, 2};
    drawStroke(translucent, line({5, 5}, {35, 35}), c, true, std::nullopt);
    EXPECT_EQ(cairo_status(c), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_get_line_width(c), 7);
    EXPECT_EQ(cairo_get_dash_count(c), 0);
    EXPECT_EQ(cairo_get_fill_rule(c), CAIRO_FILL_RULE_EVEN_ODD);
    EXPECT_EQ(cairo_get_group_target(c), cairo_get_target(c));
    double sourceRed = -1, sourceGreen = -1, sourceBlue = -1, sourceAlpha = -1;
    ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(c), &sourceRed, &sourceGreen, &sourceBlue, &sourceAlpha),
              CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(sourceGreen, 1);
    EXPECT_FALSE(cairo_has_current_point(c));
}

}  // namespace
