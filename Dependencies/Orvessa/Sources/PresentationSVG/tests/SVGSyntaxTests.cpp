/*
 * Tests the readers for numbers, path data and transform lists on bare text, with no SVG document
 * around them. Each has a table of accepted texts with exact results and one of refused texts with
 * the detail expected in the error. The path tests feed a string and a command budget to
 * SVGPathParser and compare the commands it returns, all in absolute coordinates. Where
 * trigonometry is involved, points are compared within a tolerance, except for the end of an arc,
 * which must be exact.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "SVGNumbers.hpp"
#include "SVGPathParser.hpp"
#include "SVGTestSupport.hpp"
#include "SVGTransform.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationSVG;
using SVGTestSupport::isInvalidGeometry;
using SVGTestSupport::isLimitExceeded;
using Commands = std::vector<LayoutPathCommand>;

// The default budget is far above what these paths need, so it only matters where a test passes
// its own.
Commands path(std::string_view data, std::int64_t budget = 100000) {
    return SVGPathParser(data, budget).parse();
}

LayoutPathCommand move(double x, double y) {
    return LayoutPathCommand::move({x, y});
}

LayoutPathCommand line(double x, double y) {
    return LayoutPathCommand::line({x, y});
}

// Picks the member at compile time: point if the command has one, otherwise end, otherwise a
// default point. Renaming either member would still compile and quietly take the last branch.
LayoutPoint endOf(const LayoutPathCommand& command) {
    return std::visit(
        [](const auto& value) -> LayoutPoint {
            if constexpr (requires { value.point; }) {
                return value.point;
            } else if constexpr (requires { value.end; }) {
                return value.end;
            } else {
                return {};
            }
        },
        command.value);
}

// A second dot or a sign starts a new number without a separator, so 1.5.5 is 1.5 and 0.5. Runs of
// commas and blanks count as one separator, and a value too small for a double becomes 0 instead
// of an error.
TEST(SVGNumbers, ReadsNumbersAsSVGWritesThem) {
    struct Case {
        std::string_view text;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"1.5.5", {1.5, 0.5}}, {"-.5", {-0.5}}, {"1-2", {1, -2}}, {" 1e2,,\t+3E-1\r\n", {100, 0.3}},
        {"1e-400", {0}},       {"", {}},        {" ,, ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SVGNumbers::list(c.text), c.numbers);
    }
}

// A value too large for a double gets the same detail as one merely over the bound of 1e9, which
// itself is allowed in both signs.
TEST(SVGNumbers, RefusesWhatIsNoBoundedNumber) {
    struct Case {
        std::string_view text;
        std::string_view detail;
    };
    const Case cases[] = {
        {"1e", "数値の指数"},
        {"1e+", "数値の指数"},
        {"-", "数値"},
        {".", "数値"},
        {"x", "数値"},
        {"2e9", "有限な座標の上限"},
        {"1e400", "有限な座標の上限"},
        {"-1000000001", "有限な座標の上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isInvalidGeometry([&] { SVGNumbers::list(c.text); }, c.detail));
    }
    EXPECT_EQ(SVGNumbers::list("1e9 -1e9"), (std::vector<double>{1e9, -1e9}));
}

TEST(SVGNumbers, SingleTakesOneNumberAndSeparatorsOnly) {
    EXPECT_EQ(SVGNumbers::single(" 10 ,"), 10);
    EXPECT_TRUE(isInvalidGeometry([] { SVGNumbers::single("10 20"); }, "数値または単位"));
    EXPECT_TRUE(isInvalidGeometry([] { SVGNumbers::single("1vw"); }, "数値または単位"));
    // An exponent letter right after the digits belongs to the number.
    EXPECT_TRUE(isInvalidGeometry([] { SVGNumbers::single("1em"); }, "数値の指数"));
    EXPECT_TRUE(isInvalidGeometry([] { SVGNumbers::single(""); }, "数値"));
}

// Numbers after a move's first pair are lines, and in the lower-case form they count from the
// point before: 30 40 after (10, 20) ends at (40, 60).
TEST(SVGPathParser, MovesRepeatAsLinesAndRelativeCommandsOffsetFromTheirStart) {
    EXPECT_EQ(path("M 10 20 30 40"), (Commands{move(10, 20), line(30, 40)}));
    EXPECT_EQ(path("m10 20 30 40"), (Commands{move(10, 20), line(40, 60)}));
    EXPECT_EQ(path("M1 1h4v2H0V0l1,1"),
              (Commands{move(1, 1), line(5, 1), line(5, 3), line(0, 3), line(0, 0), line(1, 1)}));
    EXPECT_EQ(path("M0 0 Z L10 10"), (Commands{move(0, 0), LayoutPathCommand::close(), line(10, 10)}));
    // Closing returns the current point to the start of the subpath, so m1 1 counts from (5, 5)
    // and gives (6, 6); without the reset it would give (7, 7).
    EXPECT_EQ(path("M5 5 l1 1 z m1 1 l1 0"),
              (Commands{move(5, 5), line(6, 6), LayoutPathCommand::close(), move(6, 6), line(7, 6)}));
    // Separators alone make an empty path, not an error.
    EXPECT_TRUE(path(" \t,\n").empty());
}

// Close takes no numbers, so the pair after Z cannot repeat it. In the last case both numbers are
// within the bound but their sum, 1.8e9, is not, so a relative point is checked again after
// adding.
TEST(SVGPathParser, RefusesMalformedPathData) {
    struct Case {
        std::string_view data;
        std::string_view detail;
    };
    const Case cases[] = {
        {"10 20", "パスの命令"},
        {"M0 0 Z 10 10", "パスの命令"},
        {"L10 10", "パスの先頭はM"},
        {"X", "パスの先頭はM"},
        {"M0 0 X", "未定義のパス命令"},
        {"M0 0 L1", "数値"},
        {"M0 0 A1 1 0 2 0 5 5", "arc flag"},
        {"M0 0 L2e9 0", "有限な座標の上限"},
        {"M9e8 0 l9e8 0", "パス座標の上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_TRUE(isInvalidGeometry([&] { path(c.data); }, c.detail));
    }
}

// The budget may be used up exactly; the fourth command is the one that fails.
TEST(SVGPathParser, StopsAtTheCommandBudget) {
    EXPECT_EQ(path("M0 0 L1 1 L2 2", 3).size(), 3u);
    EXPECT_TRUE(isLimitExceeded([] { path("M0 0 L1 1 L2 2 L3 3", 3); }, "パス命令数"));
}

// The missing control is the previous one mirrored through the current point: (10, 10) through
// (10, 0) gives (10, -10). This chains, as (15, -10) through (20, 0) gives (25, 10) for the next
// T. After a line or a curve of the other kind the current point itself serves.
TEST(SVGPathParser, SmoothCurvesReflectOnlyAControlOfTheirOwnKind) {
    EXPECT_EQ(path("M0 0 L10 0 S20 10 30 0")[2], LayoutPathCommand::cubic({10, 0}, {20, 10}, {30, 0}));
    EXPECT_EQ(path("M0 0 C0 10 10 10 10 0 S20 -10 20 0")[2], LayoutPathCommand::cubic({10, -10}, {20, -10}, {20, 0}));
    EXPECT_EQ(path("M0 0 Q5 10 10 0 T20 0")[2], LayoutPathCommand::quadratic({15, -10}, {20, 0}));
    EXPECT_EQ(path("M0 0 Q5 10 10 0 T20 0 T30 0")[3], LayoutPathCommand::quadratic({25, 10}, {30, 0}));
    EXPECT_EQ(path("M0 0 C0 10 10 10 10 0 T20 0")[2], LayoutPathCommand::quadratic({10, 0}, {20, 0}));
}

TEST(SVGPathParser, ArcsBecomeQuarterCubicsEndingExactlyAtTheirEnd) {
    SVGPathParser half("M0 0 A10 10 0 0 1 20 0", 100);
    const Commands commands = half.parse();
    // A half turn is split into two quarters, which with the move makes three commands.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(half.usedArc());
    EXPECT_EQ(endOf(commands[2]), (LayoutPoint{20, 0}));
    // Sweep set turns toward positive angles: with y down the half circle passes through (10, -10).
    EXPECT_NEAR(endOf(commands[1]).x, 10, 1e-9);
    EXPECT_NEAR(endOf(commands[1]).y, -10, 1e-9);

    // Flags written without separators: a1 1 0 01 5 5.
    SVGPathParser packed("M0 0 a1 1 0 01 5 5", 100);
    // The chord is 7.07 long but the radius of 1 spans only 2, so it grows to 3.54. The centre is
    // then (2.5, 2.5), and a quarter turn from (0, 0) passes through (5, 0).
    const Commands enlarged = packed.parse();
    EXPECT_EQ(endOf(enlarged.back()), (LayoutPoint{5, 5}));
    // The radii are too small, so the ellipse is enlarged to a half turn through the chord's centre.
    EXPECT_EQ(enlarged.size(), 3u);
    EXPECT_NEAR(endOf(enlarged[1]).x, 5, 1e-6);
    EXPECT_NEAR(endOf(enlarged[1]).y, 0, 1e-6);
}

// An arc that ends where it starts adds no command, and one with a zero radius becomes a straight
// line. Neither counts as a used arc, since nothing was approximated.
TEST(SVGPathParser, DegenerateArcsAddALineOrNothing) {
    SVGPathParser toItself("M3 4 A10 10 0 0 1 3 4", 100);
    EXPECT_EQ(toItself.parse(), (Commands{move(3, 4)}));
    EXPECT_FALSE(toItself.usedArc());
    SVGPathParser flat("M0 0 A0 10 0 0 1 20 0", 100);
    EXPECT_EQ(flat.parse(), (Commands{move(0, 0), line(20, 0)}));
    EXPECT_FALSE(flat.usedArc());
}

// Missing arguments have defaults: translate takes 0 for y and scale repeats x. In rotate(90 10
// 10) the point (10, 0) lies 10 above the centre and turns to 10 on its right, (20, 10).
TEST(SVGTransform, ComposesFunctionsRightmostFirst) {
    struct Case {
        std::string_view text;
        LayoutPoint from;
        LayoutPoint to;
    };
    const Case cases[] = {
        {"translate(10)", {0, 0}, {10, 0}},
        {"scale(2)", {1, 3}, {2, 6}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},
        {"translate(10) scale(2)", {1, 1}, {12, 2}},
        {"translate(10),scale(2)", {1, 1}, {12, 2}},
        {"matrix(1 0 0 1 5 6)", {1, 1}, {6, 7}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"", {7, 8}, {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LayoutPoint mapped = SVGTransform::parse(c.text).apply(c.from);
        // Sines and tangents of these angles are not exact in a double, hence the tolerance.
        EXPECT_NEAR(mapped.x, c.to.x, 1e-12);
        EXPECT_NEAR(mapped.y, c.to.y, 1e-12);
    }
}

TEST(SVGTransform, RefusesMalformedLists) {
    struct Case {
        std::string_view text;
        std::string_view detail;
    };
    // Rotate takes one or three arguments, so two are refused, and names are case-sensitive. An
    // empty name leaves the detail ending in a blank. The long list multiplies to 1e315, more than
    // a double can hold, though each factor is a valid number.
    const Case cases[] = {
        {"rotate(45, 10)", "transform rotate"},
        {"Translate(10)", "transform Translate"},
        {"translate 10", "transformの関数"},
        {"translate(10", "transformの閉括弧"},
        {"matrix(1 2 3 4 5 6 7)", "transformの引数数"},
        {"(1)", "transform "},
        {"scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) "
         "scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) "
         "scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) "
         "scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9) scale(1e9)",
         "transform上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isInvalidGeometry([&] { SVGTransform::parse(c.text); }, c.detail));
    }
}

}  // namespace
