/*
 * These tests check how a custom geometry, whose path operands are text naming numbers or guides,
 * becomes layout paths in points, or fails with an exact message. Most of them build a one-path
 * geometry with the command helpers and geometryOf, then pass it to the local project helper,
 * which gives no overrides and no trust. Failures go through geometryFailure and are compared as
 * whole strings, so the wording and the order of the checks are both pinned. Guides, trust,
 * overrides and the step budget are covered last, calling the projector directly where the
 * helper's fixed arguments do not fit.
 */
#include <Orvessa/PresentationLayout/DrawingPathProjector.hpp>

#include <gtest/gtest.h>

#include <cmath>

#include "GeometryTestSupport.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::CustomGeometry;
using SlideCore::GeometryGuide;
using SlideCore::GeometryPath;
using SlideCore::PathCommand;
namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;
using Testing::geometryFailure;

PathCommand move(std::string x, std::string y) {
    return PathCommand::move({std::move(x), std::move(y)});
}
PathCommand line(std::string x, std::string y) {
    return PathCommand::line({std::move(x), std::move(y)});
}
PathCommand arc(std::string rx, std::string ry, std::string start, std::string sweep) {
    return PathCommand::arc(std::move(rx), std::move(ry), std::move(start), std::move(sweep));
}

// Fill mode and stroke are left unset; a test that needs them sets them on paths[0] afterwards.
CustomGeometry geometryOf(std::vector<PathCommand> commands, std::optional<double> width = {},
                          std::optional<double> height = {}) {
    return CustomGeometry{.paths = {GeometryPath{.width = width, .height = height, .commands = std::move(commands)}},
                          .rawXML = {}};
}

// The last argument is false, so guides may not reuse built-in names such as w. The default budget
// is far above what these small geometries spend, so a budget failure appears only where a test
// passes a tight one.
std::vector<LayoutPath> project(const CustomGeometry& geometry, LayoutSize size = {100, 100},
                                std::int64_t budget = 50'000) {
    return DrawingPathProjector::project(geometry, size, budget, {}, false);
}

// The points of a path's commands' ends, for arcs the cubic ends.
LayoutPoint endOf(const LayoutPathCommand& command) {
    // The member is chosen by shape: curves have end, moves and lines have point. A close has
    // neither and gives NaN, which equals nothing and lies near nothing, so a comparison with it
    // fails.
    return std::visit(
        [](const auto& c) -> LayoutPoint {
            if constexpr (requires { c.end; }) {
                return c.end;
            } else if constexpr (requires { c.point; }) {
                return c.point;
            } else {
                return {std::nan(""), std::nan("")};
            }
        },
        command.value);
}

// Arc results pass through trigonometric functions, so they are compared with a tolerance instead
// of exactly.
void expectNear(LayoutPoint actual, LayoutPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(DrawingPathProjector, MapsPathUnitsOntoTheShape) {
    // Without its own size a path is in EMU of the shape.
    const auto emu = project(geometryOf({move("0", "0"), line("w", "h")}), {120, 80});
    // At 12,700 EMU per point, w is 120 × 12,700 = 1,524,000 and maps back to exactly 120.
    EXPECT_EQ(
        emu,
        (std::vector<LayoutPath>{{.commands = {LayoutPathCommand::move({0, 0}), LayoutPathCommand::line({120, 80})},
                                  .fill = true,
                                  .stroke = true}}));

    // Each axis has its own scale: 50 of 100 units across 200 points is 100, and 50 of 100 units
    // down 50 points is 25.
    const auto scaled = project(geometryOf({move("50", "50")}, 100, 100), {200, 50});
    EXPECT_EQ(scaled[0].commands, std::vector<LayoutPathCommand>{LayoutPathCommand::move({100, 25})});
}

TEST(DrawingPathProjector, FillAndStrokeFollowThePath) {
    // An absent member means filled and stroked. Only "none" switches the fill off and only an
    // explicit false removes the stroke; a shading mode such as darkenLess still counts as filled.
    const struct {
        std::optional<std::string> fillMode;
        std::optional<bool> stroke;
        bool fill;
        bool stroked;
    } cases[] = {
        {std::nullopt, std::nullopt, true, true},
        {"none", std::nullopt, false, true},
        {"darkenLess", false, true, false},
        {"norm", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fillMode.value_or("absent"));
        CustomGeometry geometry = geometryOf({move("0", "0")});
        geometry.paths[0].fillMode = c.fillMode;
        geometry.paths[0].stroke = c.stroke;
        const auto paths = project(geometry);
        EXPECT_EQ(paths[0].fill, c.fill);
        EXPECT_EQ(paths[0].stroke, c.stroked);
        EXPECT_FALSE(paths[0].fillRule);
    }
}

TEST(DrawingPathProjector, QuarterArcEndsWhereTheCircleDoes) {
    // Angles are in 60,000ths of a degree, so the arc starts at 180° and sweeps 90°. The current
    // point (0, 50) is the 180° point of the ellipse, which puts the centre at (50, 50). With y
    // pointing down, a positive sweep climbs to (50, 0).
    const auto paths = project(geometryOf({move("0", "50"), arc("50", "50", "10800000", "5400000")}, 100, 100));
    ASSERT_EQ(paths[0].commands.size(), 2u);
    const auto& cubic = std::get<LayoutPathCommand::Cubic>(paths[0].commands[1].value);
    expectNear(cubic.end, {50, 0});
    // The standard quarter-circle approximation: controls at kappa × radius from the ends.
    const double kappa = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
    // Kappa is about 0.5523, so the first control lies about 27.6 above the start, near (0, 22.4),
    // and the second equally far left of the end.
    expectNear(cubic.control1, {0, 50 - 50 * kappa});
    expectNear(cubic.control2, {50 - 50 * kappa, 0});
}

TEST(DrawingPathProjector, FullTurnsAreFourCubicsBackToTheStart) {
    for (const char* sweep : {"21600000", "-21600000"}) {
        SCOPED_TRACE(sweep);
        const auto paths = project(geometryOf({move("0", "50"), arc("50", "50", "10800000", sweep)}, 100, 100));
        // One move plus one cubic for each 90° of the turn.
        ASSERT_EQ(paths[0].commands.size(), 5u);
        expectNear(endOf(paths[0].commands[4]), {0, 50});
        // The first quarter goes up for a clockwise (positive) sweep, down otherwise.
        const LayoutPoint firstEnd = endOf(paths[0].commands[1]);
        expectNear(firstEnd, sweep[0] == '-' ? LayoutPoint{50, 100} : LayoutPoint{50, 0});
    }
}

TEST(DrawingPathProjector, DegenerateArcs) {
    // No sweep, or no radii: nothing drawn, the current point stays.
    for (const auto& nothing : {arc("50", "50", "0", "0"), arc("0", "0", "0", "5400000")}) {
        const auto paths = project(geometryOf({move("10", "20"), nothing, line("30", "40")}, 100, 100));
        EXPECT_EQ(paths[0].commands, (std::vector<LayoutPathCommand>{LayoutPathCommand::move({10, 20}),
                                                                     LayoutPathCommand::line({30, 40})}));
    }
    // Only one radius is zero here, which is refused instead of being dropped or flattened to a
    // line.
    EXPECT_EQ(geometryFailure([&] {
                  project(geometryOf({move("0", "0"), arc("0", "10", "0", "5400000")}));
              }),
              "片側の半径が0の円弧は未対応です。");
    // 21600001 is one unit past a full turn. The full turn itself is accepted in either direction,
    // so the limit is inclusive.
    for (const auto& bad : {arc("-1", "10", "0", "5400000"), arc("10", "10", "0", "21600001")}) {
        EXPECT_EQ(geometryFailure([&] {
                      project(geometryOf({move("0", "0"), bad}));
                  }),
                  "自由曲線の円弧半径または角度が不正・上限外です。");
    }
}

TEST(DrawingPathProjector, ArcAfterCloseStartsAtTheSubpathStart) {
    const auto paths = project(geometryOf(
        {move("0", "50"), line("100", "100"), PathCommand::close(), arc("50", "50", "10800000", "5400000")}, 100, 100));
    ASSERT_EQ(paths[0].commands.size(), 4u);
    // Started from the line's end (100, 100) instead, the same arc would end at (150, 50).
    expectNear(endOf(paths[0].commands[3]), {50, 0});
}

TEST(DrawingPathProjector, CommandsNeedAMoveFirst) {
    // Each command is tried as the first of its path. Both curve kinds share one message, and an
    // unsupported command reports itself, not the missing move.
    const struct {
        PathCommand command;
        std::string message;
    } cases[] = {
        {line("0", "0"), "自由曲線のmove前にlineがあります。"},
        {PathCommand::Quadratic{{"0", "0"}, {"1", "1"}}, "自由曲線のmove前にcurveがあります。"},
        {PathCommand::Cubic{{"0", "0"}, {"1", "1"}, {"2", "2"}}, "自由曲線のmove前にcurveがあります。"},
        {arc("1", "1", "0", "1"), "自由曲線のmove前にarcがあります。"},
        {PathCommand::close(), "自由曲線のmove前にcloseがあります。"},
        {PathCommand::unsupported("<a:relTo/>"), "自由曲線の操作 <a:relTo/> は未対応です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(geometryFailure([&] { project(geometryOf({c.command})); }), c.message);
    }
    // A line after a close needs no new move: the current point is the subpath start.
    const auto paths =
        project(geometryOf({move("1", "2"), line("3", "4"), PathCommand::close(), line("5", "6")}, 100, 100));
    // Four commands in, four out: no move is inserted after the close.
    EXPECT_EQ(paths[0].commands.size(), 4u);
}

TEST(DrawingPathProjector, RefusesBadPathsAndCoordinates) {
    // The fill mode is set by hand because geometryOf takes none.
    CustomGeometry unknownMode = geometryOf({move("0", "0")});
    unknownMode.paths[0].fillMode = "shade";
    // A path without its own size takes the shape's, so a zero shape width fails with the same
    // message as a path width of 0 or -1. The last case has two faults, a negative shape size and
    // an unsupported command, and the size is reported.
    const struct {
        CustomGeometry geometry;
        LayoutSize size;
        std::string message;
    } cases[] = {
        {CustomGeometry{}, {10, 10}, "自由曲線にパスがありません。"},
        {geometryOf({}), {10, 10}, "自由曲線にmoveがありません。"},
        {geometryOf({move("0", "0")}), {0, 10}, "自由曲線の座標領域が不正です。"},
        {geometryOf({move("0", "0")}, 0, 10), {10, 10}, "自由曲線の座標領域が不正です。"},
        {geometryOf({move("0", "0")}, -1, 10), {10, 10}, "自由曲線の座標領域が不正です。"},
        {unknownMode, {10, 10}, "自由曲線のfillモード shade は未対応です。"},
        {geometryOf({move("0", "missing")}), {10, 10}, "図形guide missing を解決できません。"},
        // About 1,023,622 points.
        {geometryOf({move("13000000000", "0")}), {10, 10}, "自由曲線の変換後座標が不正または上限外です。"},
        {geometryOf({move("0", "0"), PathCommand::unsupported("x")}), {-1, 10}, "図形寸法または計算上限が不正です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(geometryFailure([&] { project(c.geometry, c.size); }), c.message);
    }
}

TEST(DrawingPathProjector, GuidesAreCheckedBeforePathsAndTrustedOnlyForPresets) {
    // The guide sets w to 1,270,000 EMU, which is 100 points, and half to 50 points.
    const CustomGeometry redefinesW{.paths = {GeometryPath{.commands = {move("0", "0"), line("w", "half")}}},
                                    .guides = {{"w", "val 1270000"}, {"half", "*/ w 1 2"}},
                                    .rawXML = {}};
    EXPECT_EQ(geometryFailure([&] { project(redefinesW); }), "図形guide名が空または重複しています。");
    // The shape is 200 points wide, so the built-in w would have put the line's end at (200, 100).
    // Reaching (100, 50) shows that both the path and the later guide read the redefined value.
    const auto trusted = DrawingPathProjector::project(redefinesW, {200, 200}, 50'000, {}, true);
    EXPECT_EQ(endOf(trusted[0].commands[1]), (LayoutPoint{100, 50}));

    // This geometry has a formula without its operand and also no paths; the guide error wins.
    // With a valid guide, as below, the missing paths are reported.
    const CustomGeometry badGuideNoPaths{.guides = {{"g", "val"}}, .rawXML = {}};
    EXPECT_EQ(geometryFailure([&] { project(badGuideNoPaths); }), "図形guide式の演算または引数数が未対応・不正です。");
    const CustomGeometry noPaths{.guides = {{"g", "val 1"}}, .rawXML = {}};
    EXPECT_EQ(geometryFailure([&] { project(noPaths); }), "自由曲線にパスがありません。");
}

TEST(DrawingPathProjector, OverridesReplaceDeclaredAdjustValuesOnly) {
    const CustomGeometry geometry{.paths = {GeometryPath{.commands = {move("x", "0")}}},
                                  .guides = {{"x", "*/ w adj 100000"}},
                                  .adjustments = {{"adj", "val 25000"}},
                                  .rawXML = {}};
    // This shadows the file's helper, because overrides and trust must be passed here.
    const auto project = [&](std::vector<GeometryGuide> overrides) {
        return DrawingPathProjector::project(geometry, {100, 100}, 50'000, overrides, true);
    };
    // x is w × 25000 / 100000, a quarter of 100 points. The override below doubles the ratio to a
    // half.
    EXPECT_EQ(endOf(project({})[0].commands[0]).x, 25);
    EXPECT_EQ(endOf(project({{"adj", "val 50000"}})[0].commands[0]).x, 50);
    EXPECT_EQ(geometryFailure([&] {
                  project({{"adj", "val 1"}, {"adj", "val 2"}});
              }),
              "図形の調整値 adj は未対応または重複しています。");
    // x is declared, but as a guide; only names among the adjustments can be overridden.
    EXPECT_EQ(geometryFailure([&] { project({{"x", "val 1"}}); }), "図形の調整値 x は未対応または重複しています。");
}

TEST(DrawingPathProjector, EveryStepSpendsTheBudget) {
    // The adjust value 1 + 2 for its formula, the guide 1 + 4, the path 1, then per command
    // 1 plus one per operand, plus one per arc piece: 3 + 5 + 1 + 3 + 3 + (5 + 4) = 24.
    const CustomGeometry geometry{
        .paths = {GeometryPath{.commands = {move("0", "0"), line("1", "1"), arc("a", "a", "0", "21600000")}}},
        .guides = {{"g", "+- 1 2 3"}},
        .adjustments = {{"a", "val 5"}},
        .rawXML = {}};
    // Spending exactly the budget is allowed; one step less fails.
    EXPECT_NO_THROW(project(geometry, {10, 10}, 24));
    EXPECT_EQ(geometryFailure([&] { project(geometry, {10, 10}, 23); }), "図形パス・guideの計算上限を超えました。");
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
