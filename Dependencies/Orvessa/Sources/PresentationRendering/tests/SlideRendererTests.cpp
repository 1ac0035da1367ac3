/*
 * Renders small slides built in code or JSON and checks sampled pixels, returned notices and
 * thrown errors. Most tests build nodes with shapeNode, wrap them with slideOf and go through
 * SlideRenderer::png, whose bytes are decoded back into Pixels; render is the shortcut for tests
 * that don't look at notices. Two tests call drawSlide on a Cairo context of their own, because
 * they need to pass a shadow transform or inspect the context afterwards. SlideRenderer.hpp has to
 * stay the first include, or the CAIRO_H check after it could trip on Cairo brought in by another
 * header.
 */
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

// The renderer's public header stands without Cairo: only SlideCanvas hands
// a caller's Cairo context to the renderer.
#ifdef CAIRO_H
#error "SlideRenderer.hpp includes Cairo"
#endif

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationRendering/RenderError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "RenderFixtures.hpp"
#include "SlideDrawing.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using RenderFixtures::near;
using RenderFixtures::Pixels;
using RenderFixtures::RGBA;

using RenderFixtures::preserve;

// Sets no background, so tests that expect white around their nodes rely on the default background
// of LayoutSlide.
LayoutSlide slideOf(double width, double height, std::vector<LayoutNode> nodes = {}) {
    LayoutSlide slide;
    slide.id = "slide";
    slide.size = {width, height};
    slide.nodes = std::move(nodes);
    return slide;
}

LayoutNode shapeNode(std::string element, LayoutShape shape, LayoutSize size, LayoutTransform transform) {
    LayoutNode node;
    // The id has to be built before element is moved from on the next line. Notices carry the
    // source element ID, not this id.
    node.id = element + "-node";
    node.sourceElementID = std::move(element);
    node.size = size;
    node.transform = transform;
    node.content = LayoutContent::shape(shape);
    return node;
}

Pixels render(const LayoutSlide& slide, const Assets& assets = {}, double scale = 1) {
    // Goes through the encoded PNG rather than the drawing surface, so encoding is exercised too.
    // The notices are dropped here; tests that need them call SlideRenderer::png directly.
    return Pixels::fromPNG(SlideRenderer::png(slide, assets, scale, preserve).png);
}

TEST(SlideRenderer, RefusesUnusableSizesBeforeDrawing) {
    const double infinity = std::numeric_limits<double>::infinity();
    // The limit applies to scaled pixels, not to slide points: 4096.25 × 2 = 8192.5 is refused
    // just like an unscaled 8192.5. The accepted side of the limit, exactly 8192, is covered by
    // the next test.
    const struct {
        const char* name;
        double width;
        double height;
        double scale;
    } cases[] = {
        {"scale 0", 100, 100, 0},
        {"negative scale", 100, 100, -1},
        {"infinite scale", 100, 100, infinity},
        {"NaN scale", 100, 100, std::nan("")},
        {"width 0", 0, 100, 1},
        {"negative height", 100, -1, 1},
        {"8192.5 pixels wide", 8192.5, 1, 1},
        {"8192.5 pixels high", 1, 4096.25, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SlideRenderer::png(slideOf(c.width, c.height), {}, c.scale, preserve);
            // Reached only when png returns without throwing. An exception of another type isn't
            // caught here and fails the test as well.
            ADD_FAILURE() << "rendered";
        } catch (const RenderError& error) {
            EXPECT_EQ(error.kind(), RenderError::Kind::invalidSize);
            EXPECT_STREQ(error.what(), "出力するスライドの寸法が不正、または上限を超えています。");
        }
    }
}

TEST(SlideRenderer, BitmapIsTheCeilingOfTheScaledSizeWithTheTopLeftFixed) {
    // 4096 × 2 lands exactly on the largest accepted width, so the limit is inclusive.
    const Pixels edge = render(slideOf(4096, 1), {}, 2);
    EXPECT_EQ(edge.width(), 8192);
    EXPECT_EQ(edge.height(), 2);

    LayoutSlide slide = slideOf(960, 540, {shapeNode("corner", LayoutShape::rectangle, {3, 3}, {})});
    slide.background = LayoutColor{0, 0, 1, 1};
    slide.nodes[0].fill = LayoutColor{1, 0, 0, 1};
    // The scale falls just short of 4/3, so the width comes to 1279.99999997 and the height to
    // 719.99999998. Truncating would lose a row and a column; the ceiling gives 1280 × 720. The
    // last pixel is then covered by a hair less than its full area, hence the tolerance of 1.
    const Pixels pixels = render(slide, {}, 1.3333333333);
    EXPECT_EQ(pixels.width(), 1280);
    EXPECT_EQ(pixels.height(), 720);
    EXPECT_PIXEL(pixels, 0, 0, (RGBA{255, 0, 0}), 0);
    EXPECT_PIXEL(pixels, 1279, 719, (RGBA{0, 0, 255, 255}), 1);

    // The partial column the ceiling adds stays unpainted.
    const Pixels partial = render(slideOf(10.5, 2), {}, 1);
    // The slide ends at 10.5, so column 10 is half covered and can't be opaque.
    EXPECT_EQ(partial.width(), 11);
    EXPECT_LT(partial.at(10, 0).alpha, 255);
}

// The scene a layout builder would write, by hand: a background, an ellipse, a
// gradient box and a cropped picture on a 960 × 540 slide.
constexpr const char* handWrittenSlide = R"({
  "id": "s1", "name": "", "isHidden": false, "notes": "", "extractedText": "", "notices": [],
  "size": {"width": 960, "height": 540},
  "background": {"red": 0.2, "green": 0.4, "blue": 0.6, "alpha": 1},
  "nodes": [
    {"id": "n1", "sourceElementID": "e1", "name": "Ellipse",
     "size": {"width": 300, "height": 150},
     "transform": {"a": 1, "b": 0, "c": 0, "d": 1, "tx": 60, "ty": 60},
     "content": {"shape": {"_0": "ellipse"}},
     "fill": {"red": 1, "green": 0.8, "blue": 0, "alpha": 1}},
    {"id": "n2", "sourceElementID": "e2", "name": "Gradient",
     "size": {"width": 400, "height": 100},
     "transform": {"a": 1, "b": 0, "c": 0, "d": 1, "tx": 480, "ty": 60},
     "content": {"shape": {"_0": "rectangle"}},
     "fill": {"red": 0, "green": 1, "blue": 0, "alpha": 1},
     "gradient": {"angle": 0, "scaled": false, "stops": [
        {"position": 0, "color": {"red": 0, "green": 0, "blue": 0, "alpha": 1}},
        {"position": 1, "color": {"red": 1, "green": 1, "blue": 1, "alpha": 1}}]}},
    {"id": "n3", "sourceElementID": "e3", "name": "Picture",
     "size": {"width": 200, "height": 200},
     "transform": {"a": 1, "b": 0, "c": 0, "d": 1, "tx": 480, "ty": 300},
     "content": {"image": {"assetID": "quadrants", "alternativeText": "four colours"}},
     "imageCrop": {"top": 0.5, "left": 0.5, "bottom": 0, "right": 0}}
  ]
})";

TEST(SlideRenderer, RendersAHandWrittenLayoutSlide) {
    const auto slide = decodeJSON<LayoutSlide>(parseJSON(handWrittenSlide));
    // The picture has a different colour in each quadrant, so a wrong crop shows up as a wrong
    // colour.
    const Assets assets{{"quadrants", RenderFixtures::shared(RenderFixtures::pngFile(64, 64, [](int x, int y) {
                             return RenderFixtures::quadrants(x, y, 64, 64);
                         }))}};
    const RenderedSlide rendered = SlideRenderer::png(slide, assets, 1280.0 / 960, preserve);
    EXPECT_TRUE(rendered.notices.empty());
    const Pixels pixels = Pixels::fromPNG(rendered.png);
    ASSERT_EQ(pixels.width(), 1280);
    ASSERT_EQ(pixels.height(), 720);
    const double s = 1280.0 / 960;
    // Turns slide points into bitmap pixels by scaling and truncating: (10, 10) becomes (13, 13).
    // The samples below can then be read against the coordinates in the JSON.
    auto at = [&](double x, double y) { return std::pair{static_cast<int>(x * s), static_cast<int>(y * s)}; };
    const RGBA background{51, 102, 153};
    const RGBA yellow{255, 204, 0};
    // The gradient box spans x 480 to 880, so x = 680 is its midpoint and gives mid grey. The
    // samples at 485 and 875 lie 5 points inside the ends, about 1.25% of the way or 3 levels of
    // 255, which the tolerance of 6 absorbs. The crop removes the top and left halves, and what
    // remains is stretched over the whole box from (480, 300) to (680, 500), so both corners
    // samples are white.
    for (auto [point, expected] : std::vector<std::pair<std::pair<int, int>, RGBA>>{
             {at(10, 10), background},
             {at(210, 135), yellow},     // the ellipse's centre
             {at(65, 65), background},   // inside its box, outside the curve
             {at(485, 110), {0, 0, 0}},  // the gradient's start...
             {at(680, 110), {128, 128, 128}},
             {at(875, 110), {255, 255, 255}},  // ...and end, never the fill colour
             {at(500, 320), {255, 255, 255}},  // only the bottom-right quarter of the picture shows
             {at(670, 490), {255, 255, 255}},
             {at(690, 400), background},
         }) {
        EXPECT_PIXEL(pixels, point.first, point.second, expected, 6);
    }
}

TEST(SlideRenderer, EachShapeFillsItsOutline) {
    // Points inside and outside each outline in a 100 × 60 box.
    const struct {
        // The node is exactly as large as the slide, so these points are both node coordinates and
        // pixels. The rectangle has no outside points because it covers the whole bitmap. For the
        // chevron, (10, 30) lies in the notch on the left and (98, 5) beyond the slanted right
        // edge.
        LayoutShape shape;
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
    } cases[] = {
        {LayoutShape::rectangle, {{1, 1}, {98, 58}}, {}},
        {LayoutShape::roundedRectangle, {{50, 1}, {1, 30}}, {{1, 1}, {98, 58}}},
        {LayoutShape::ellipse, {{50, 30}, {2, 30}}, {{5, 5}, {95, 55}}},
        {LayoutShape::triangle, {{50, 5}, {5, 57}}, {{10, 10}, {90, 10}}},
        {LayoutShape::diamond, {{50, 30}, {5, 30}}, {{5, 5}, {95, 55}}},
        {LayoutShape::chevron, {{60, 30}, {10, 5}}, {{10, 30}, {98, 5}}},
        {LayoutShape::rightArrow, {{10, 30}, {95, 30}}, {{10, 5}, {10, 55}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Platform::toString(c.shape));
        LayoutNode node = shapeNode("e", c.shape, {100, 60}, {});
        node.fill = LayoutColor::black;
        const Pixels pixels = render(slideOf(100, 60, {node}));
        for (auto [x, y] : c.inside) EXPECT_PIXEL(pixels, x, y, (RGBA{0, 0, 0}), 2);
        for (auto [x, y] : c.outside) EXPECT_PIXEL(pixels, x, y, (RGBA{255, 255, 255}), 2);
    }
}

TEST(SlideRenderer, ALineIsNeverFilledOnlyStroked) {
    LayoutNode line = shapeNode("line", LayoutShape::line, {100, 100}, {});
    // Both a fill and a gradient are set, so that neither way of filling can slip through. The
    // line runs from the top-left to the bottom-right corner; the samples at (80, 20) and (20, 80)
    // lie on either side of it and would be coloured if the box or a triangle were filled.
    line.fill = LayoutColor{1, 0, 0, 1};
    line.gradient = LayoutGradient{{{0, LayoutColor{1, 0, 0, 1}}, {1, LayoutColor{0, 1, 0, 1}}}, 0, false};
    line.stroke = LayoutStroke{.color = LayoutColor{0, 0, 1, 1}, .width = 4};
    const Pixels pixels = render(slideOf(100, 100, {line}));
    EXPECT_PIXEL(pixels, 50, 50, (RGBA{0, 0, 255}), 2);
    EXPECT_PIXEL(pixels, 80, 20, (RGBA{255, 255, 255}), 0);
    EXPECT_PIXEL(pixels, 20, 80, (RGBA{255, 255, 255}), 0);
}

TEST(SlideRenderer, PathsFillByTheirRuleAndOnlyWhenTheyAskTo) {
    // Both squares are traced in the same direction. Under the nonzero rule the inner one would
    // therefore be filled too, so the hole at (45, 45) proves that the even-odd rule was applied.
    auto square = [](double from, double to) {
        return std::vector{LayoutPathCommand::move({from, from}), LayoutPathCommand::line({to, from}),
                           LayoutPathCommand::line({to, to}), LayoutPathCommand::line({from, to}),
                           LayoutPathCommand::close()};
    };
    auto nested = square(0, 90);
    for (const auto& command : square(30, 60)) nested.push_back(command);
    LayoutNode node = shapeNode("paths", LayoutShape::rectangle, {100, 100}, {});
    // The node has a single fill, yet the decision to use it belongs to each path: the second path
    // covers (95, 95) but stays white.
    node.content = LayoutContent::paths({
        LayoutPath{nested, true, false, LayoutFillRule::evenodd},
        LayoutPath{square(92, 99), false, false, std::nullopt},
    });
    node.fill = LayoutColor::black;
    const Pixels pixels = render(slideOf(100, 100, {node}));
    EXPECT_PIXEL(pixels, 10, 10, (RGBA{0, 0, 0}), 0);
    EXPECT_PIXEL(pixels, 45, 45, (RGBA{255, 255, 255}), 0);  // the even-odd hole
    EXPECT_PIXEL(pixels, 95, 95, (RGBA{255, 255, 255}), 0);  // a path that asks for no fill
}

TEST(SlideRenderer, ABackgroundGradientPaintsOverTheBackground) {
    LayoutSlide slide = slideOf(100, 10);
    slide.background = LayoutColor{1, 0, 0, 1};
    // Fades from opaque to fully transparent black. Halfway, black at about 50% over red leaves
    // 127 in the red channel, and at the right end the background shows through unchanged. A
    // gradient that replaced the background would leave no red at all.
    slide.backgroundGradient = LayoutGradient{{{0, LayoutColor{0, 0, 0, 1}}, {1, LayoutColor{0, 0, 0, 0}}}, 0, false};
    const Pixels pixels = render(slide);
    EXPECT_PIXEL(pixels, 0, 5, (RGBA{0, 0, 0}), 3);
    EXPECT_PIXEL(pixels, 50, 5, (RGBA{127, 0, 0}), 3);
    EXPECT_PIXEL(pixels, 99, 5, (RGBA{255, 0, 0}), 3);
}

TEST(SlideRenderer, ShadowsFallAtTheDeviceOffsetAndBlur) {
    // At scale 2 the square covers pixels 40 to 120 in both directions. The shadow offset of 10
    // becomes 20 pixels, so the shadow covers 60 to 140; that is why 139 is shaded and 141 is not.
    // Black at alpha 0.5 over white gives 128.
    LayoutNode square = shapeNode("square", LayoutShape::rectangle, {40, 40}, LayoutTransform::translation(20, 20));
    square.fill = LayoutColor{0, 0, 1, 1};
    square.shadow = LayoutShadow{10, 10, 0, LayoutColor{0, 0, 0, 0.5}};
    const Pixels sharp = render(slideOf(100, 100, {square}), {}, 2);
    EXPECT_PIXEL(sharp, 100, 100, (RGBA{0, 0, 255}), 0);      // the square, over its shadow
    EXPECT_PIXEL(sharp, 130, 130, (RGBA{128, 128, 128}), 2);  // the shadow alone: 20 points × 2 beyond
    EXPECT_PIXEL(sharp, 50, 130, (RGBA{255, 255, 255}), 0);   // left of the shifted shadow
    EXPECT_PIXEL(sharp, 139, 139, (RGBA{128, 128, 128}), 2);
    EXPECT_PIXEL(sharp, 141, 141, (RGBA{255, 255, 255}), 0);

    square.shadow->blur = 8;
    const Pixels soft = render(slideOf(100, 100, {square}), {}, 2);
    // Half coverage of a shadow with alpha 0.5 leaves an effective alpha of about 0.25, and 255 ×
    // 0.75 is 191. Further out, at 146, the shadow must be lighter but not gone yet, which tells a
    // real blur from a shifted hard edge.
    const RGBA edge = soft.at(140, 130);  // on the shadow's edge: half covered
    EXPECT_NEAR(edge.red, 191, 12) << RenderFixtures::describe(edge);
    EXPECT_GT(soft.at(146, 130).red, edge.red);
    EXPECT_LT(soft.at(146, 130).red, 255);
    EXPECT_PIXEL(soft, 100, 100, (RGBA{0, 0, 255}), 0);
}

TEST(SlideRenderer, TheBlurNoticeNeedsBlurAndUnequalScales) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 50);
    cairo_t* context = cairo_create(surface);
    // Calls drawSlide directly because png takes one scale for both axes and so can't produce
    // unequal ones. The four calls paint over each other on the same surface, which does no harm
    // since only the returned notices are compared.
    auto noticesFor = [&](double blur, std::optional<LayoutTransform> shadowTransform) {
        LayoutNode node = shapeNode("shadowed", LayoutShape::rectangle, {10, 10}, {});
        node.fill = LayoutColor::black;
        node.shadow = LayoutShadow{2, 2, blur, LayoutColor::black};
        return drawSlide(slideOf(50, 50, {node}), {}, context, false, preserve, shadowTransform);
    };
    const std::vector<RenderNotice> notice{
        {"shadowed", "縦横で異なる出力倍率の影のぼかしは、大きい倍率で近似します。"}};
    EXPECT_EQ(noticesFor(3, LayoutTransform::scale(2, 1)), notice);
    // Each of the remaining cases takes away one condition: no blur, equal scales, or no shadow
    // transform given.
    EXPECT_TRUE(noticesFor(0, LayoutTransform::scale(2, 1)).empty());
    EXPECT_TRUE(noticesFor(3, LayoutTransform::scale(2, 2)).empty());
    EXPECT_TRUE(noticesFor(3, std::nullopt).empty());
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

TEST(SlideRenderer, NoticesAreUniquePerElementAndMessage) {
    auto unsupported = [](std::string element) {
        LayoutNode node = shapeNode(std::move(element), LayoutShape::rectangle, {10, 10}, {});
        node.content = LayoutContent::unsupported("メディア");
        return node;
    };
    const RenderedSlide rendered =
        SlideRenderer::png(slideOf(50, 50, {unsupported("a"), unsupported("b"), unsupported("a")}), {}, 1, preserve);
    const std::string message = "未対応の内容（メディア）を矩形で代替表示します。";
    EXPECT_EQ(rendered.notices, (std::vector<RenderNotice>{{"a", message}, {"b", message}}));
}

TEST(SlideRenderer, UnsupportedContentShowsItsLabelUnlessItHasText) {
    LayoutNode blank = shapeNode("blank", LayoutShape::rectangle, {40, 40}, LayoutTransform::translation(5, 5));
    blank.content = LayoutContent::unsupported("動画");
    blank.fill = LayoutColor{1, 0, 0, 1};
    // Spaces, a line break, a tab and the ideographic space U+3000 together still count as no
    // text, so this box gets the placeholder.
    blank.text = LayoutText{.paragraphs = {LayoutParagraph{.runs = {LayoutRun{.text = " \n\t\u3000 "}}}}};
    LayoutNode worded = blank;
    // The copy keeps the whitespace run and only adds a second one, so one run with visible
    // characters is enough to count as text. The source element ID has to differ: notices are
    // unique per element and message, and with a shared ID the two boxes would report once instead
    // of twice.
    worded.sourceElementID = "worded";
    worded.transform = LayoutTransform::translation(55, 5);
    worded.text->paragraphs[0].runs.push_back(LayoutRun{.text = "再生"});
    const RenderedSlide rendered = SlideRenderer::png(slideOf(100, 50, {blank, worded}), {}, 1, preserve);
    const Pixels pixels = Pixels::fromPNG(rendered.png);
    // The samples sit near the lower right corner of each 40 × 40 box, away from its middle.
    EXPECT_PIXEL(pixels, 40, 40, (RGBA{0xF3, 0xF5, 0xF8}), 0);  // the placeholder ignores the node's fill
    EXPECT_PIXEL(pixels, 90, 40, (RGBA{255, 0, 0}), 0);         // the plain box takes it
    // The text's own notices (a run of no size) aside, each box reports its content once.
    const auto unsupported = std::count_if(rendered.notices.begin(), rendered.notices.end(), [](const auto& notice) {
        return notice.message == "未対応の内容（動画）を矩形で代替表示します。";
    });
    EXPECT_EQ(unsupported, 2);
}

TEST(SlideRenderer, AnUnusableTextScaleIsReportedAndIgnored) {
    const struct {
        LayoutSize scale;
        bool reported;
    } cases[] = {{{0, 1}, true}, {{2e6, 1}, true}, {{1, std::nan("")}, true}, {{1e6, 1e-6}, false}, {{2, 0.5}, false}};
    // Zero, NaN and 2e6 are reported, while 1e6 and 1e-6 are still accepted, as are unequal
    // factors such as 2 and 0.5. One bad axis is enough.
    for (const auto& c : cases) {
        LayoutNode node = shapeNode("text", LayoutShape::rectangle, {10, 10}, {});
        // The text is empty but present, so the scale is looked at without any run adding notices
        // of its own to the count.
        node.text = LayoutText{};
        node.textScale = c.scale;
        const RenderedSlide rendered = SlideRenderer::png(slideOf(20, 20, {node}), {}, 1, preserve);
        EXPECT_EQ(rendered.notices.size(), c.reported ? 1u : 0u) << c.scale.width << " x " << c.scale.height;
    }
}

TEST(SlideRenderer, ADegenerateNodeTransformSpoilsNothingAfterIt) {
    // A scale of 0 makes the matrix impossible to invert. Cairo answers such a matrix with an
    // error status that stays on the context and turns later drawing into no-ops, so applying it
    // unchecked would also lose the visible node. The NaN translation is the second way to get
    // there.
    LayoutNode flat = shapeNode("flat", LayoutShape::rectangle, {10, 10}, LayoutTransform::scale(0, 1));
    flat.fill = LayoutColor::black;
    LayoutNode broken = flat;
    broken.transform = LayoutTransform::translation(std::nan(""), 0);
    LayoutNode visible = shapeNode("visible", LayoutShape::rectangle, {10, 10}, LayoutTransform::translation(5, 5));
    visible.fill = LayoutColor{0, 1, 0, 1};
    const Pixels pixels = render(slideOf(20, 20, {flat, broken, visible}));
    EXPECT_PIXEL(pixels, 10, 10, (RGBA{0, 255, 0}), 0);
}

TEST(SlideRenderer, NodesWithUnusableNumbersSpoilNoOtherNode) {
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    // Spoils nearly every number of one node at once: size, colour channels, stroke width, dashes,
    // gradient angle, shadow and text scale. A negative dash length would put the Cairo context
    // into a lasting error state.
    LayoutNode wild = shapeNode("wild", LayoutShape::roundedRectangle, {nan, infinity}, {});
    wild.fill = LayoutColor{nan, 2, -1, infinity};
    wild.stroke = LayoutStroke{.color = LayoutColor::black, .width = nan, .dash = {-1, nan}};
    wild.gradient = LayoutGradient{{{0, LayoutColor::black}, {1, LayoutColor::white}}, infinity, true};
    wild.shadow = LayoutShadow{nan, infinity, -3, LayoutColor::black};
    wild.textScale = LayoutSize{nan, nan};
    wild.text = LayoutText{};
    LayoutNode dashed = shapeNode("dashed", LayoutShape::line, {20, 20}, {});
    // Dashes that are all zero are also an error for Cairo, separate from the negative length
    // above.
    dashed.stroke = LayoutStroke{.color = LayoutColor::black, .width = infinity, .dash = {0, 0}};
    // These values are finite, so a check for NaN and infinity alone lets them pass, but
    // multiplying two of them overflows a double. The fill is fully transparent.
    LayoutNode huge = shapeNode("huge", LayoutShape::ellipse, {1e300, 1e300}, LayoutTransform::translation(-1e299, 0));
    huge.fill = LayoutColor{1, 0, 0, 0};
    huge.shadow = LayoutShadow{1e300, 0, 1e300, LayoutColor::black};
    // The box is almost without width and the crop almost without effect, so dividing by either
    // can overflow. The asset itself is a valid picture, which makes the drawing reach that
    // arithmetic.
    LayoutNode picture = shapeNode("picture", LayoutShape::rectangle, {1e-300, 10}, {});
    picture.content = LayoutContent::image("p", "");
    picture.imageCrop = LayoutImageCrop{.left = 1e-300};
    // Drawn last, so its colour shows up only if the context survived all four nodes before it.
    LayoutNode visible = shapeNode("visible", LayoutShape::rectangle, {10, 10}, LayoutTransform::translation(5, 5));
    visible.fill = LayoutColor{0, 1, 0, 1};
    const Assets assets{{"p", RenderFixtures::shared(RenderFixtures::pngFile(4, 4, [](int, int) { return RGBA{}; }))}};
    const Pixels pixels = render(slideOf(20, 20, {wild, dashed, huge, picture, visible}), assets);
    EXPECT_PIXEL(pixels, 10, 10, (RGBA{0, 255, 0}), 0);
}

TEST(SlideRenderer, DrawingIntoAContextLeavesItsStateAsFound) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* context = cairo_create(surface);
    // The caller's own scale has to be in place before the call: the checks below tell a restored
    // matrix from one reset to identity, where xx would be 1.
    cairo_scale(context, 2, 2);
    LayoutNode node = shapeNode("n", LayoutShape::ellipse, {10, 10}, LayoutTransform::translation(2, 2));
    node.fill = LayoutColor::black;
    node.shadow = LayoutShadow{1, 1, 2, LayoutColor::black};
    drawSlide(slideOf(20, 20, {node}), {}, context, true, preserve);
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    EXPECT_EQ(matrix.xx, 2);
    EXPECT_EQ(matrix.x0, 0);
    EXPECT_EQ(cairo_status(context), CAIRO_STATUS_SUCCESS);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    EXPECT_EQ(x2, 20);  // no clip left behind: the whole 40-pixel surface at scale 2
    cairo_destroy(context);
    // Reads the surface after the context is gone but before the surface is destroyed. The ellipse
    // spans 2 to 12 points, or pixels 4 to 24 under the caller's scale, so (14, 14) is its centre;
    // black there shows that the slide was really drawn through that scale.
    const Pixels pixels = Pixels::fromSurface(surface);
    cairo_surface_destroy(surface);
    EXPECT_PIXEL(pixels, 14, 14, (RGBA{0, 0, 0}), 0);
}

}  // namespace
