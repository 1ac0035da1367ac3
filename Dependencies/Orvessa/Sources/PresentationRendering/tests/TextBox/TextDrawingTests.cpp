// Drawing a text in its box: placement by vertical alignment, clipping by the
// overflow settings, the notices, and unwrapped lines kept aligned to the area.
#include <gtest/gtest.h>

#include <cmath>

#include "../RenderFixtures.hpp"
#include "CairoHandles.hpp"
#include "TextBoxFixtures.hpp"
#include "TextDrawing.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutHorizontalTextOverflow;
using PresentationModel::LayoutText;
using PresentationModel::LayoutTextOverflow;
using PresentationModel::LayoutVerticalTextOverflow;
using TextBoxFixtures::measured;
using TextBoxFixtures::probeText;

const std::string noArea = "文字領域の余白が枠を超えています。文字を描画できません。";
const std::string ellipsis = "縦方向の省略記号（ellipsis）は未対応です。枠でクリップして表示します。";
const std::string clipped = "文字が枠からはみ出すためクリップしました。フォント・継承書式・余白を確認してください。";

constexpr int canvasSide = 300;
// The text's box sits here on the canvas, so ink outside the box shows.
constexpr double boxX = 100;
constexpr double boxY = 100;

struct Ink {
    int minX = canvasSide, maxX = -1, minY = canvasSide, maxY = -1;
    bool any() const { return maxX >= 0; }
};

struct Drawn {
    std::vector<std::string> messages;
    Ink ink;
    /// The fullest ink pixel: the run colour rather than an edge blended with the background.
    RenderFixtures::RGBA inkColour{};
};

Drawn draw(const LayoutText& text, double width, double height) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvasSide, canvasSide));
    CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    cairo_translate(context.get(), boxX, boxY);
    Drawn drawn;
    for (const RenderNotice& notice : drawText(text, {0, 0, width, height}, context.get(), "sp1")) {
        EXPECT_EQ(notice.elementID, "sp1");
        drawn.messages.push_back(notice.message);
    }
    cairo_surface_flush(surface.get());
    auto pixels = RenderFixtures::Pixels::fromSurface(surface.get());
    for (int y = 0; y < canvasSide; ++y) {
        for (int x = 0; x < canvasSide; ++x) {
            RenderFixtures::RGBA colour = pixels.at(x, y);
            if (std::min({colour.red, colour.green, colour.blue}) > 128) continue;
            auto sum = [](const RenderFixtures::RGBA& c) { return c.red + c.green + c.blue; };
            if (!drawn.ink.any() || sum(colour) < sum(drawn.inkColour)) drawn.inkColour = colour;
            drawn.ink.minX = std::min(drawn.ink.minX, x);
            drawn.ink.maxX = std::max(drawn.ink.maxX, x);
            drawn.ink.minY = std::min(drawn.ink.minY, y);
            drawn.ink.maxY = std::max(drawn.ink.maxY, y);
        }
    }
    return drawn;
}

LayoutText withOverflow(LayoutText text, LayoutHorizontalTextOverflow horizontal, LayoutVerticalTextOverflow vertical) {
    text.overflow = LayoutTextOverflow{horizontal, vertical};
    return text;
}

TEST(TextDrawing, InsetsThatLeaveNoAreaDrawNothingAndReportAfterThePreparation) {
    LayoutText text = probeText({"abc"}, 20, true);
    text.paragraphs[0].runs[0].fontFamily = "Aptos";  // not installed: the preparation reports the fallback
    text.left = 60;
    text.right = 40;
    Drawn drawn = draw(text, 100, 50);
    ASSERT_EQ(drawn.messages.size(), 2u);
    EXPECT_NE(drawn.messages[0].find("Aptos"), std::string::npos);
    EXPECT_EQ(drawn.messages[1], noArea);
    EXPECT_FALSE(drawn.ink.any());
}

TEST(TextDrawing, EmptyTextDrawsNothingAndReportsNothing) {
    LayoutText text;
    text.left = 500;  // even insets beyond the box raise nothing without text
    Drawn drawn = draw(text, 100, 50);
    EXPECT_TRUE(drawn.messages.empty());
    EXPECT_FALSE(drawn.ink.any());
}

TEST(TextDrawing, TallBlocksArePlacedAndClippedAsTheOverflowSettingsSay) {
    const LayoutText tall = probeText({"ab", "cd", "ef"}, 20, true, "l");
    struct Case {
        const char* name;
        LayoutText text;
        bool risesAboveTheArea;
        bool clippedAtTheBottom;
        std::vector<std::string> messages;
    };
    auto bottom = [&](LayoutText text) {
        text.verticalAlignment = "b";
        return text;
    };
    const std::vector<Case> cases{
        {"no overflow settings: drawn from the top, cut at the bottom", bottom(tall), false, true, {clipped}},
        {"overflow on both sides: keeps its negative offset",
         bottom(withOverflow(tall, LayoutHorizontalTextOverflow::overflow, LayoutVerticalTextOverflow::overflow)),
         true,
         false,
         {}},
        {"vertical clip: keeps its offset, cut at the top",
         bottom(withOverflow(tall, LayoutHorizontalTextOverflow::overflow, LayoutVerticalTextOverflow::clip)),
         false,
         false,
         {clipped}},
        {"ellipsis is drawn as a clip",
         bottom(withOverflow(tall, LayoutHorizontalTextOverflow::overflow, LayoutVerticalTextOverflow::ellipsis)),
         false,
         false,
         {ellipsis, clipped}},
    };
    constexpr double areaTop = 10;
    constexpr double areaHeight = 30;  // one line of the three
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LayoutText text = test.text;
        text.top = areaTop;
        text.bottom = 5;
        Drawn drawn = draw(text, 120, areaTop + areaHeight + 5);
        EXPECT_EQ(drawn.messages, test.messages);
        ASSERT_TRUE(drawn.ink.any());
        EXPECT_EQ(drawn.ink.minY < boxY + areaTop, test.risesAboveTheArea);
        EXPECT_LT(drawn.ink.maxY, boxY + areaTop + areaHeight);
        if (test.clippedAtTheBottom) {
            EXPECT_GE(drawn.ink.maxY, boxY + areaTop + areaHeight - 2);
        }
    }
}

TEST(TextDrawing, TheClipNoticeAllowsOnePoint) {
    const LayoutText text = probeText({"ab", "cd"}, 20, true);
    const double height = measured(text, 120).height;
    EXPECT_TRUE(draw(text, 120, height - 1).messages.empty());
    EXPECT_EQ(draw(text, 120, height - 1.01).messages, std::vector<std::string>{clipped});

    const double width = measured(probeText({"abcd"}, 20, false), 1000).width;
    EXPECT_TRUE(draw(probeText({"abcd"}, 20, false), width - 1, 100).messages.empty());
    EXPECT_EQ(draw(probeText({"abcd"}, 20, false), width - 1.01, 100).messages, std::vector<std::string>{clipped});
}

TEST(TextDrawing, UnwrappedLinesWiderThanTheAreaStayAlignedToIt) {
    // 20 glyphs of 5 points: a line 100 points wide in an area 60 wide, so the
    // frame is 101 wide. Each glyph's box spans 0.5 to 4.5 points of its advance.
    const std::string line(20, 'x');
    struct Case {
        const char* alignment;
        double firstInk;  // from the area's left edge
    };
    for (const Case& test : std::vector<Case>{{"l", 0.5}, {"ctr", -19.5}, {"r", -39.5}}) {
        SCOPED_TRACE(test.alignment);
        LayoutText text = withOverflow(probeText({line}, 10, false, test.alignment),
                                       LayoutHorizontalTextOverflow::overflow, LayoutVerticalTextOverflow::overflow);
        text.left = 20;
        text.right = 20;
        Drawn drawn = draw(text, 100, 40);
        EXPECT_TRUE(drawn.messages.empty());
        EXPECT_NEAR(drawn.ink.minX, boxX + 20 + test.firstInk, 1);
        EXPECT_NEAR(drawn.ink.maxX, boxX + 20 + test.firstInk + 99, 1);
    }
}

TEST(TextDrawing, HorizontalClippingCutsAtTheAreaAndKeepsTheRunColour) {
    LayoutText text = probeText({std::string(20, 'x')}, 10, false, "ctr");
    text.paragraphs[0].runs[0].color = {1, 0, 0, 1};
    text.left = 20;
    text.right = 20;
    Drawn drawn = draw(text, 100, 40);
    EXPECT_EQ(drawn.messages, std::vector<std::string>{clipped});
    EXPECT_GE(drawn.ink.minX, boxX + 20);
    EXPECT_LT(drawn.ink.maxX, boxX + 80);
    EXPECT_GT(drawn.inkColour.red, 200);
    EXPECT_LT(drawn.inkColour.green, 60);
}

TEST(TextDrawing, ItalicWithoutAnItalicFaceLeansInPlace) {
    const auto inkOf = [](bool italic) {
        LayoutText text = probeText({"llll"}, 40, false);
        text.paragraphs[0].runs[0].fontFamily = "DejaVu Sans";  // installed without an oblique face
        text.paragraphs[0].runs[0].italic = italic;
        return draw(text, 150, 80).ink;
    };
    const Ink upright = inkOf(false);
    const Ink leaning = inkOf(true);
    ASSERT_TRUE(upright.any() && leaning.any());
    // Same lines and baseline; the tops of the strokes move right of the feet.
    EXPECT_EQ(leaning.maxY, upright.maxY);
    EXPECT_EQ(leaning.minX, upright.minX);
    EXPECT_GT(leaning.maxX, upright.maxX + 3);
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
