/*
 * Checks how shape, paint and stroke attributes turn into layout nodes, going through the whole
 * SVG reader each time. The helpers build on each other: only() parses a body that must give one
 * node, pathOf() reaches that node's first path, and outline() and fillOf() reduce it to the
 * commands or the fill under test. Commands and colours are mostly compared exactly, so a change
 * in the order of arithmetic can fail a test; converted lengths get a small tolerance. Errors are
 * recognised by their detail text, and the budget tests lower maxCommands to numbers that can be
 * counted by hand.
 */
#include <Orvessa/PresentationSVG/SVGImage.hpp>

#include <cmath>

#include <gtest/gtest.h>

#include "SVGTestSupport.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationSVG;
using SVGTestSupport::document;
using SVGTestSupport::isInvalidGeometry;
using SVGTestSupport::isLimitExceeded;
using SVGTestSupport::parse;
using SVGTestSupport::rendererLimits;
using Commands = std::vector<LayoutPathCommand>;

const LayoutColor red{1, 0, 0, 1};

// Returns a copy, so the node outlives the image it came from. The expectation does not stop the
// function; with no node, at(0) throws instead of reading past the end.
LayoutNode only(const std::string& body, std::string_view rootAttributes = "") {
    const SVGImage image = parse(document(body, rootAttributes));
    EXPECT_EQ(image.nodes.size(), 1u);
    return image.nodes.at(0);
}

// The reference points into the node, so the node must outlive it. std::get throws if the content
// is not made of paths.
const LayoutPath& pathOf(const LayoutNode& node) {
    return std::get<LayoutContent::Paths>(node.content.value).paths.at(0);
}

Commands outline(const std::string& element) {
    // The temporary node lives until the end of this statement, and the commands are copied out
    // before it goes.
    return pathOf(only(element)).commands;
}

/// The fill a paint text gives a unit square; none for no paint.
std::optional<LayoutColor> fillOf(std::string_view paint) {
    // The paint lands between single quotes inside XML, so it must not hold a quote, an ampersand
    // or an opening bracket.
    return only("<rect fill='" + std::string(paint) + "' width='1' height='1'/>").fill;
}

// Polygons close and polylines do not; a single point leaves a lone move. A circle is a move, four
// quarter curves and a close, starting at the right and going toward larger y: for radius 5 round
// (10, 10) the first curve runs from (15, 10) to (10, 15), with controls 5 × 0.5523 = 2.76 away
// from its ends.
TEST(SVGShapes, OutlinesTheBasicShapes) {
    using C = LayoutPathCommand;
    EXPECT_EQ(outline("<rect x='1' y='2' width='3' height='4'/>"),
              (Commands{C::move({1, 2}), C::line({4, 2}), C::line({4, 6}), C::line({1, 6}), C::close()}));
    EXPECT_EQ(outline("<line x1='1' y1='2' x2='3' y2='4'/>"), (Commands{C::move({1, 2}), C::line({3, 4})}));
    EXPECT_EQ(outline("<polygon points='0,0 10,0 10,10'/>"),
              (Commands{C::move({0, 0}), C::line({10, 0}), C::line({10, 10}), C::close()}));
    EXPECT_EQ(outline("<polyline points='5 5'/>"), (Commands{C::move({5, 5})}));
    const Commands circle = outline("<circle cx='10' cy='10' r='5'/>");
    ASSERT_EQ(circle.size(), 6u);
    EXPECT_EQ(circle[0], C::move({15, 10}));
    EXPECT_EQ(circle[1], C::cubic({15, 10 + 5 * 0.5522847498307936}, {10 + 5 * 0.5522847498307936, 15}, {10, 15}));
    // Index 2 is the second quarter, from (0, 2) to (-4, 0). The x controls scale with rx and the
    // y controls with ry.
    EXPECT_EQ(outline("<ellipse rx='4' ry='2'/>")[2],
              C::cubic({-4 * 0.5522847498307936, 2}, {-4, 2 * 0.5522847498307936}, {-4, 0}));
}

// A rounded rect has a move, four edges, four corners and a close. Index 3 is the right edge,
// whose end gives away ry: 40 - 5 = 35.
TEST(SVGShapes, RoundedRectanglesTakeTheOtherRadiusAndClampToHalfTheSide) {
    const Commands one = outline("<rect width='50' height='40' rx='5'/>");
    ASSERT_EQ(one.size(), 10u);
    EXPECT_EQ(one[0], LayoutPathCommand::move({5, 0}));
    EXPECT_EQ(one[3], LayoutPathCommand::line({50, 35}));  // ry follows rx
    // Here rx clamps from 100 to 25, half the width, while ry starts from the written 100 and
    // clamps to 50, half the height. Had ry copied the clamped 25, the right edge would end at y
    // 75.
    const Commands clamped = outline("<rect width='50' height='100' rx='100'/>");
    EXPECT_EQ(clamped[0], LayoutPathCommand::move({25, 0}));
    // The top edge has no length left but is still output, so the command positions stay the same
    // for every radius.
    EXPECT_EQ(clamped[1], LayoutPathCommand::line({25, 0}));
    EXPECT_EQ(clamped[3], LayoutPathCommand::line({50, 50}));  // ry follows the unclamped rx, then clamps to 50
}

// At 96 to the inch, 2in is 192, 3pc is 48 and 3pt is 4. Percentages refer to the viewBox when
// there is one: 50% of 40 is 20, although the root is 400 wide.
TEST(SVGShapes, LengthsTakeUnitsAndPercentagesOfTheViewport) {
    struct Case {
        std::string element;
        std::string_view root;
        LayoutPoint firstPoint;
    };
    // A radius belongs to neither axis, so its percentage is taken of the diagonal divided by the
    // root of two: 335.41 / 1.4142 = 237.17, half of which is 118.585.
    const double diagonalHalf = std::hypot(300.0, 150.0) / 1.4142135623730951 * 0.5;
    const Case cases[] = {
        {"<line x1=' 10 px' y1='2in'/>", "", {10, 192}},
        {"<line x1='3pc' y1='1cm'/>", "", {48, 37.79527559055118}},
        {"<line x1='10mm' y1='3pt'/>", "", {37.795275590551185, 4}},
        {"<line x1='50%' y1='50%'/>", "", {150, 75}},
        {"<line x1='50%' y1='50%'/>", "viewBox='0 0 40 20' width='400'", {20, 10}},
        {"<circle r='50%'/>", "", {diagonalHalf, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The hidden rect adds no node, so the element under test remains the only one.
        const LayoutNode node = only(c.element + "<rect width='1' height='1' visibility='hidden'/>", c.root);
        const auto& move = std::get<LayoutPathCommand::Move>(pathOf(node).commands.at(0).value);
        EXPECT_NEAR(move.point.x, c.firstPoint.x, 1e-9);
        EXPECT_NEAR(move.point.y, c.firstPoint.y, 1e-9);
    }
    EXPECT_NEAR(diagonalHalf, 118.585, 1e-3);
    EXPECT_TRUE(isInvalidGeometry([] { parse(document("<line x1='1vw'/>")); }, "数値または単位"));
    // An empty attribute is an error; it does not fall back to the default for a missing one.
    EXPECT_TRUE(isInvalidGeometry([] { parse(document("<line x1=''/>")); }, "数値"));
}

// A zero size or an empty point list merely leaves the shape out, and these documents fail because
// nothing else is in them. A negative size is refused at once, even when, as with ry, the other
// sizes are usable.
TEST(SVGShapes, EmptyOutlinesDrawNothingAndNegativeSizesAreErrors) {
    EXPECT_TRUE(
        isInvalidGeometry([] { parse(document("<rect width='0' height='5'/>")); }, "描画可能なSVG輪郭がありません"));
    EXPECT_TRUE(
        isInvalidGeometry([] { parse(document("<circle r='0'/><polyline/>")); }, "描画可能なSVG輪郭がありません"));
    struct Case {
        std::string_view element;
        std::string_view detail;
    };
    const Case cases[] = {
        {"<rect width='-1' height='5'/>", "rect"}, {"<rect width='1' height='5' ry='-1'/>", "rect radius"},
        {"<circle r='-1'/>", "ellipse radius"},    {"<ellipse rx='1' ry='-1'/>", "ellipse radius"},
        {"<polyline points='0 0 10'/>", "points"}, {"<path d='L1 1'/>", "パスの先頭はM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_TRUE(isInvalidGeometry([&] { parse(document(std::string(c.element))); }, c.detail));
    }
}

// The budget is shared by all shapes and may be used up exactly: two rects take 5 + 5 = 10, and
// even a single line after them fails.
TEST(SVGShapes, CommandsAreBudgetedAcrossThePicture) {
    SVGParseOptions small = rendererLimits;
    small.maxCommands = 10;
    const std::string rect = "<rect width='1' height='1'/>";  // five commands
    EXPECT_EQ(parse(document(rect + rect), small).nodes.size(), 2u);
    EXPECT_TRUE(isLimitExceeded([&] { parse(document(rect + rect + "<line/>"), small); }, "パス命令数"));
    // After the rect 5 commands are left, but the path needs 6: one move and five implied lines.
    EXPECT_TRUE(
        isLimitExceeded([&] { parse(document(rect + "<path d='M0 0 1 1 2 2 3 3 4 4 5 5'/>"), small); }, "パス命令数"));
    // A point list that is too long for the rest of the budget is reported under points, not under
    // the number of path commands.
    EXPECT_TRUE(isLimitExceeded([&] { parse(document(rect + "<polygon points='0 0 1 1 2 2 3 3 4 4 5 5'/>"), small); },
                                "points"));
}

// The approximation is mentioned to the user but is close enough not to ask for the raster
// fallback, unlike a skipped effect.
TEST(SVGShapes, PathsWithArcsAreApproximatedWithoutAskingForTheFallback) {
    const SVGImage image = parse(document("<path d='M0 0 A10 10 0 0 1 20 0'/>"));
    EXPECT_EQ(image.notices, std::vector<std::string>{"SVGの楕円弧は90度以下のcubic Bezier区間で近似します。"});
    EXPECT_FALSE(image.requiresRasterFallback);
}

// Short hex digits are doubled, so D means DD as an alpha. Channels outside the range are clamped:
// 300 and -5 become 255 and 0. Function and colour names ignore case and surrounding blanks, and
// currentColor is black when no color is set.
TEST(SVGPaint, ReadsColoursInEveryWrittenForm) {
    struct Case {
        std::string_view paint;
        std::optional<LayoutColor> fill;
    };
    const Case cases[] = {
        {"#abc", LayoutColor::fromHex("aabbcc", 1)},
        {"#ABCD", LayoutColor::fromHex("aabbcc", 0xdd / 255.0)},
        {"#ff000080", LayoutColor{1, 0, 0, 0x80 / 255.0}},
        {"rgb(100%, 0%, 0%)", red},
        {"rgba(255 0 0 / 50%)", LayoutColor{1, 0, 0, 0.5}},
        {"RGB(255,0,0,0.25)", LayoutColor{1, 0, 0, 0.25}},
        {"rgb(300 -5 0)", red},
        {" Red ", red},
        {"rebeccapurple", LayoutColor::fromHex("663399", 1)},
        {"transparent", LayoutColor{0, 0, 0, 0}},
        {"none", std::nullopt},
        {"  CurrentColor ", LayoutColor::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        EXPECT_EQ(fillOf(c.paint), c.fill);
    }
    EXPECT_EQ(only("<rect color='red' fill='currentColor' width='1' height='1'/>").fill, red);
    // With color set to none, currentColor means no paint instead of black.
    EXPECT_FALSE(only("<rect color='none' fill='currentColor' width='1' height='1'/>").fill);
}

// Text that breaks the colour grammar is an error, unlike a well-formed name that is merely
// unknown, which the next test drops with a notice.
TEST(SVGPaint, RefusesMalformedColours) {
    struct Case {
        std::string_view paint;
        std::string_view detail;
    };
    const Case cases[] = {
        {"#ab", "color"},
        {"#abcdeg", "color"},
        {"#", "color"},
        {"rgb(1, 2)", "rgb"},
        {"rgb(1 2 3", "rgb"},
        {"rgb(1 2 3 4 5)", "rgb"},
        {"rgb(1px 2 3)", "数値または単位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        EXPECT_TRUE(isInvalidGeometry([&] { fillOf(c.paint); }, c.detail));
    }
}

TEST(SVGPaint, UnreadablePaintIsDroppedWithANoticeAndTheStrokeStays) {
    const SVGImage image =
        parse(document("<rect fill='url(#g)' stroke='red' width='1' height='1'/>"
                       "<rect fill='Chartreuse ' width='1' height='1'/>"));
    // The second rect ends up with neither fill nor stroke, yet it still gives a node.
    ASSERT_EQ(image.nodes.size(), 2u);
    EXPECT_FALSE(image.nodes[0].fill);
    // The path carries its own fill and stroke flags, which must agree with the node's paints.
    EXPECT_FALSE(pathOf(image.nodes[0]).fill);
    EXPECT_EQ(image.nodes[0].stroke->color, red);
    EXPECT_TRUE(pathOf(image.nodes[0]).stroke);
    // The notice quotes the paint as written, with its capital and trailing blank.
    EXPECT_EQ(image.notices,
              (std::vector<std::string>{"SVGのgradient・pattern・参照paintは未対応のため、その塗りを省略します。",
                                        "SVGの未対応色（Chartreuse ）は塗りを省略します。"}));
    EXPECT_TRUE(image.requiresRasterFallback);
}

// Group, element and paint opacity multiply: 0.5 × 0.5 × 0.5 = 0.125 for the fill. The stroke's
// opacity of 2 is clamped to 1, leaving 0.25. Powers of two are exact in binary, so plain equality
// works.
TEST(SVGPaint, OpacitiesMultiplyIntoTheAlphas) {
    const LayoutNode both = only(
        "<g opacity='50%'><rect opacity='0.5' fill-opacity='0.5' stroke='red' "
        "stroke-opacity='2' width='1' height='1'/></g>");
    EXPECT_EQ(both.fill->alpha, 0.125);
    EXPECT_EQ(both.stroke->color.alpha, 0.25);
    const SVGImage strokeAndFill = parse(document("<rect opacity='0.5' stroke='red' width='1' height='1'/>"));
    EXPECT_EQ(
        strokeAndFill.notices,
        std::vector<std::string>{"SVGの要素透明度は塗りと線へ個別に適用するため、重なる部分の濃度に差が残ります。"});
    // With a single paint there is no overlap of fill and stroke to get wrong, so nothing is
    // reported.
    EXPECT_TRUE(parse(document("<rect opacity='0.5' width='1' height='1'/>")).notices.empty());
}

TEST(SVGStrokes, BuildsTheStrokeFromItsProperties) {
    const LayoutNode node = only(
        "<path id='edge' d='M0 0 L10 0' fill='none' stroke='red' stroke-width='2' "
        "stroke-linecap='round' stroke-linejoin='bevel' stroke-dasharray='5' "
        "fill-rule='evenodd'/>");
    // An odd dash list is repeated to make pairs of dash and gap, so 5 becomes 5, 5.
    const LayoutStroke expected{.color = red,
                                .width = 2,
                                .dash = {5, 5},
                                .source = LayoutStrokeSource::svg,
                                .cap = LayoutLineCap::round,
                                .join = LayoutLineJoin::bevel};
    EXPECT_EQ(node.stroke, expected);
    EXPECT_FALSE(node.fill);
    EXPECT_EQ(pathOf(node).fillRule, LayoutFillRule::evenodd);
    // The id is always the generated one. The name and the source id take the element's own id
    // and, without it, fall back to the tag name and the generated id.
    EXPECT_EQ(node.id, "svg-0");
    EXPECT_EQ(node.name, "edge");
    EXPECT_EQ(node.sourceElementID, "edge");
    // The node covers the whole viewport, not the bounds of its path.
    EXPECT_EQ(node.size, (LayoutSize{300, 150}));

    // A dash list of zeros would never advance along the line, so it stands for a solid stroke and
    // leaves the dash empty.
    const LayoutNode plain = only("<line x2='1' stroke='red' stroke-dasharray='0, 0'/>");
    EXPECT_TRUE(plain.stroke->dash.empty());
    EXPECT_EQ(plain.stroke->cap, LayoutLineCap::flat);
    EXPECT_EQ(plain.stroke->join, LayoutLineJoin::miter);
    EXPECT_EQ(plain.name, "line");
    EXPECT_EQ(plain.sourceElementID, "svg-0");
    EXPECT_EQ(pathOf(plain).fillRule, LayoutFillRule::nonzero);
}

// None of these rects has a stroke, so the properties are checked before it is known whether they
// are used. Keywords are case-sensitive, and a dash list of separators alone is refused.
TEST(SVGStrokes, BadStrokePropertiesAreErrorsEvenWithoutAStroke) {
    struct Case {
        std::string_view attributes;
        std::string_view detail;
    };
    const Case cases[] = {
        {"stroke-width='-1'", "stroke-width"},           {"stroke-linecap='Round'", "stroke-linecap"},
        {"stroke-linejoin='arcs'", "stroke-linejoin"},   {"fill-rule='EvenOdd'", "fill-rule"},
        {"stroke-dasharray='5 -1'", "stroke-dasharray"}, {"stroke-dasharray=' , '", "stroke-dasharray"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_TRUE(isInvalidGeometry(
            [&] { parse(document("<rect width='1' height='1' " + std::string(c.attributes) + "/>")); }, c.detail));
    }
}

// Dash pieces add up over all nodes, apart from the path commands: 102 admits two lines of 51
// pieces although the lines also hold commands of their own. For the tiny dashes 1e9 / 2e-300 is
// beyond the largest double, so the count has to be compared before it is turned into an integer.
TEST(SVGStrokes, DashPiecesAreBudgetedAcrossThePicture) {
    // A 100-long line dashed 1, 1: (⌈100 / 2⌉ + 1) × 1 = 51 pieces.
    const std::string dashed = "<line x2='100' stroke='red' stroke-dasharray='1'/>";
    SVGParseOptions options = rendererLimits;
    options.maxCommands = 102;
    EXPECT_EQ(parse(document(dashed + dashed), options).nodes.size(), 2u);
    options.maxCommands = 101;
    EXPECT_TRUE(isLimitExceeded([&] { parse(document(dashed + dashed), options); }, "破線区間数"));
    // Tiny dashes on a long outline overflow the budget before anything is drawn.
    EXPECT_TRUE(isLimitExceeded([] { parse(document("<line x2='1e9' stroke='red' stroke-dasharray='1e-300'/>")); },
                                "破線区間数"));
    // A zero width keeps the stroke and spends nothing.
    options.maxCommands = 10;
    // Counted like the lines above, this one would need 51 pieces and break the budget of 10.
    const LayoutNode hairline =
        parse(document("<line x2='100' stroke='red' stroke-width='0' stroke-dasharray='1'/>"), options).nodes.at(0);
    EXPECT_EQ(hairline.stroke->width, 0);
}

}  // namespace
