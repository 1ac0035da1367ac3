#include <Orvessa/PresentationRendering/GradientRamp.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CairoPath.hpp"
#include "GradientDrawing.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::near;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;

constexpr LayoutColor rampRed{1, 0, 0, 1};
constexpr LayoutColor rampBlue{0, 0, 1, 1};
constexpr LayoutColor transparentBlue{0, 0, 1, 0};

void expectColor(const LayoutColor& actual, const LayoutColor& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-12);
    EXPECT_NEAR(actual.green, expected.green, 1e-12);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-12);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-12);
}

TEST(GradientRamp, SortsStablyAndReturnsTheLastColourFromTheLastPositionOn) {
    const auto ramp = GradientRamp::make({{0.5, rampRed}, {0.5, rampBlue}, {0, LayoutColor::white}});
    ASSERT_TRUE(ramp);
    ASSERT_EQ(ramp->stops().size(), 3u);
    EXPECT_EQ(ramp->stops()[0].color, LayoutColor::white);
    EXPECT_EQ(ramp->stops()[1].color, rampRed);
    EXPECT_EQ(ramp->stops()[2].color, rampBlue);
    EXPECT_EQ(ramp->color(0.5), rampBlue);
    EXPECT_EQ(ramp->color(0.9), rampBlue);
    EXPECT_EQ(ramp->color(-1), LayoutColor::white);
    expectColor(ramp->color(0.25), GradientRamp::interpolate(LayoutColor::white, rampRed, 0.5));
    expectColor(ramp->color(0.25), LayoutColor{1, 0.5, 0.5, 1});
}

TEST(GradientRamp, NonFiniteOffsetsReadAsZero) {
    const auto ramp = GradientRamp::make({{0, rampRed}, {1, rampBlue}});
    ASSERT_TRUE(ramp);
    for (double offset :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ramp->color(offset), rampRed) << offset;
    }
}

TEST(GradientRamp, BlendsWithPremultipliedAlpha) {
    expectColor(GradientRamp::interpolate(rampRed, transparentBlue, 0.5), LayoutColor{1, 0, 0, 0.5});
    expectColor(GradientRamp::interpolate(LayoutColor{1, 1, 0, 0}, transparentBlue, 0.5), LayoutColor{0, 0, 0, 0});
    expectColor(GradientRamp::interpolate(rampRed, rampBlue, 0.25), LayoutColor{0.75, 0, 0.25, 1});
}

TEST(GradientRamp, RefusesEmptyListsAndStopsOutOfRange) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::vector<LayoutGradientStop> stops;
    } cases[] = {
        {"empty", {}},
        {"position 1.2", {{0, rampRed}, {1.2, rampBlue}}},
        {"negative position", {{-0.1, rampRed}, {1, rampBlue}}},
        {"alpha -0.1", {{0, rampRed}, {1, LayoutColor{0, 0, 1, -0.1}}}},
        {"green 2", {{0, LayoutColor{0, 2, 0, 1}}}},
        {"NaN red", {{0, LayoutColor{nan, 0, 0, 1}}, {1, rampBlue}}},
        {"NaN position", {{nan, rampRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(GradientRamp::make(c.stops));
    }
}

TEST(GradientRamp, StraightStopsLeaveEqualAlphaPairsAlone) {
    const auto ramp = GradientRamp::make({{0, rampRed}, {0.4, rampBlue}, {1, LayoutColor::white}});
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->straightInterpolationStops(), ramp->stops());
}

TEST(GradientRamp, StraightStopsFollowThePremultipliedBlendWithinOneStepIn1024) {
    const auto ramp = GradientRamp::make({{0, rampRed}, {1, transparentBlue}});
    ASSERT_TRUE(ramp);
    const auto stops = ramp->straightInterpolationStops();
    ASSERT_GT(stops.size(), 2u);
    EXPECT_LE(stops.size(), 2u + 255u);
    EXPECT_EQ(stops.front(), ramp->stops().front());
    EXPECT_EQ(stops.back(), ramp->stops().back());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& a = stops[i - 1];
        const auto& b = stops[i];
        ASSERT_LT(a.position, b.position);
        // Straight blending halfway between two stops, as Cairo does, against the ramp.
        const LayoutColor exact = ramp->color((a.position + b.position) / 2);
        const double alpha = (a.color.alpha + b.color.alpha) / 2;
        const double blueError = std::abs((a.color.blue + b.color.blue) / 2 * alpha - exact.blue * exact.alpha);
        const double redError = std::abs((a.color.red + b.color.red) / 2 * alpha - exact.red * exact.alpha);
        EXPECT_LE(std::max(blueError, redError), 1.0 / 1024) << "between " << a.position << " and " << b.position;
    }
}

/// Renders a gradient over a whole width × height surface.
Pixels gradientPixels(const LayoutGradient& gradient, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    const RenderRect rect{0, 0, double(width), double(height)};
    drawGradient(gradient, rect, rectanglePath(rect), context, std::nullopt);
    cairo_destroy(context);
    Pixels pixels = Pixels::fromSurface(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

TEST(GradientDrawing, TheAxisSpansTheRectangleAtTheAngle) {
    const LayoutColor black = LayoutColor::black;
    const LayoutColor white = LayoutColor::white;
    const RGBA start{0, 0, 0};
    const RGBA end{255, 255, 255};
    const RGBA middle{128, 128, 128};
    const struct {
        const char* name;
        double angle;
        bool scaled;
        std::vector<std::pair<std::pair<int, int>, RGBA>> expected;
    } cases[] = {
        {"0 runs left to right", 0, false, {{{0, 50}, start}, {{199, 50}, end}, {{100, 10}, middle}}},
        {"90 runs top to bottom", 90, false, {{{100, 0}, start}, {{100, 99}, end}, {{5, 50}, middle}}},
        {"180 runs right to left", 180, false, {{{0, 50}, end}, {{199, 50}, start}}},
        // In the unit square stretched to the box, 45 degrees runs corner to corner.
        {"scaled 45", 45, true, {{{0, 0}, start}, {{199, 99}, end}, {{199, 0}, middle}, {{0, 99}, middle}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels pixels = gradientPixels({{{0, black}, {1, white}}, c.angle, c.scaled}, 200, 100);
        for (const auto& [point, color] : c.expected) {
            const RGBA actual = pixels.at(point.first, point.second);
            EXPECT_TRUE(near(actual, color, 4))
                << point.first << "," << point.second << " is " << RenderFixtures::describe(actual);
        }
    }
}

TEST(GradientDrawing, AFadeToTransparentTakesNoColourFromTheTransparentStop) {
    const Pixels pixels = gradientPixels({{{0, rampRed}, {1, transparentBlue}}, 0, false}, 200, 10);
    const RGBA middle = pixels.at(100, 5);
    EXPECT_TRUE(near(middle, {255, 0, 0, 127}, 3)) << RenderFixtures::describe(middle);
    const RGBA late = pixels.at(180, 5);
    EXPECT_LE(late.blue, 3) << RenderFixtures::describe(late);
}

TEST(GradientDrawing, RefusalsPaintNothingAndOneStopPaintsEvenOutOfRange) {
    const struct {
        const char* name;
        LayoutGradient gradient;
        RGBA expected;
    } cases[] = {
        {"no stops", {{}, 0, false}, {0, 0, 0, 0}},
        {"a stop beyond 1", {{{0, rampRed}, {1.2, rampBlue}}, 0, false}, {0, 0, 0, 0}},
        {"one stop", {{{7, LayoutColor{0, 0, 1, 1}}}, 0, false}, {0, 0, 255, 255}},
        {"a non-finite angle", {{{0, rampRed}, {1, rampBlue}}, std::nan(""), false}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gradientPixels(c.gradient, 20, 20).at(10, 10), c.expected);
    }
}

}  // namespace
