#include <Orvessa/PresentationModel/LineStrokeGeometry.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "NonFinite.hpp"

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationModel::LineStrokeGeometry;
using Commands = std::vector<LayoutPathCommand>;
using EndKind = LayoutLineEndKind;

using NonFinite::infinity;
using NonFinite::nan;

LayoutPathCommand move(double x, double y) {
    return LayoutPathCommand::move({x, y});
}
LayoutPathCommand line(double x, double y) {
    return LayoutPathCommand::line({x, y});
}
LayoutPathCommand close() {
    return LayoutPathCommand::close();
}

Commands rectangle(double width, double height) {
    return {move(0, 0), line(width, 0), line(width, height), line(0, height), close()};
}

/// An ellipse of four cubics starting and ending at its rightmost point.
Commands ellipse(double cx, double cy, double rx, double ry) {
    constexpr double k = 0.5522847498307936;
    return {move(cx + rx, cy),
            LayoutPathCommand::cubic({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}),
            LayoutPathCommand::cubic({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}),
            LayoutPathCommand::cubic({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}),
            LayoutPathCommand::cubic({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}),
            close()};
}

LayoutStroke dashed(double width, std::vector<double> dash, std::optional<LayoutLineCap> cap) {
    return {.color = LayoutColor::black, .width = width, .dash = std::move(dash), .cap = cap};
}

LayoutPoint cubicPoint(const std::array<LayoutPoint, 4>& p, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

/// A cubic's length by fine chords.
double cubicLength(const std::array<LayoutPoint, 4>& p) {
    double total = 0;
    LayoutPoint previous = p[0];
    for (int i = 1; i <= 4096; ++i) {
        const LayoutPoint next = cubicPoint(p, i / 4096.0);
        total += std::hypot(next.x - previous.x, next.y - previous.y);
        previous = next;
    }
    return total;
}

LayoutPoint endPointOf(const LayoutPathCommand& command) {
    if (const auto* l = std::get_if<LayoutPathCommand::Line>(&command.value)) return l->point;
    if (const auto* m = std::get_if<LayoutPathCommand::Move>(&command.value)) return m->point;
    if (const auto* c = std::get_if<LayoutPathCommand::Cubic>(&command.value)) return c->end;
    ADD_FAILURE() << "not a move, line or cubic";
    return {};
}

TEST(LineStrokeGeometry, DashLengthsMakeRoomForRoundAndSquareCapsOfDrawingMLStrokes) {
    struct Case {
        const char* name;
        LayoutStroke stroke;
        std::vector<double> expected;
    };
    LayoutStroke svgRound = dashed(1, {3, 3}, LayoutLineCap::round);
    svgRound.source = LayoutStrokeSource::svg;
    const Case cases[] = {
        {"round caps", dashed(1, {3, 3}, LayoutLineCap::round), {2, 4}},
        {"square caps at width 2", dashed(2, {6, 2}, LayoutLineCap::square), {4, 4}},
        {"flat caps", dashed(1, {3, 3}, LayoutLineCap::flat), {3, 3}},
        {"no cap means flat", dashed(1, {3, 3}, std::nullopt), {3, 3}},
        {"SVG keeps its pattern", svgRound, {3, 3}},
        {"an odd pattern is repeated first", dashed(1, {2}, LayoutLineCap::square), {1, 3}},
        {"an odd pattern of three", dashed(1, {4, 2, 1}, LayoutLineCap::round), {3, 3, 0, 5, 1, 2}},
        {"a dash shorter than the width becomes a dot", dashed(1, {0.5, 1}, LayoutLineCap::square), {0, 2}},
        {"solid stays solid", dashed(1, {}, LayoutLineCap::round), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dashLengths(c.stroke), c.expected);
    }
}

TEST(LineStrokeGeometry, ADashedSquareCappedRectangleStartsOnItsLastCornerHalfAWidthEarly) {
    const Commands outline = rectangle(10, 5);
    const std::vector<Subpath> subpaths = project(outline, dashed(2, {8, 6}, LayoutLineCap::square), true, {});
    ASSERT_EQ(subpaths.size(), 1u);
    const Subpath& subpath = subpaths[0];
    EXPECT_EQ(subpath.original, outline);
    EXPECT_EQ(subpath.shaft, (Commands{move(0, 5), line(0, 0), line(10, 0), line(10, 5), line(0, 5), close()}));
    EXPECT_EQ(subpath.dashPhase, -1);
    EXPECT_EQ(subpath.closedDashStatus, ClosedDashStatus::adjusted);
    EXPECT_FALSE(subpath.start || subpath.end);  // closed, although decorations are on
    EXPECT_FALSE(notice(ClosedDashStatus::adjusted));
}

TEST(LineStrokeGeometry, OtherClosedDashedOutlinesKeepTheirShapeAndSayWhy) {
    struct Case {
        const char* name;
        LayoutStroke stroke;
        ClosedDashStatus status;
    };
    LayoutStroke svg = dashed(2, {8, 6}, LayoutLineCap::square);
    svg.source = LayoutStrokeSource::svg;
    const Case cases[] = {
        {"round caps", dashed(2, {8, 6}, LayoutLineCap::round), ClosedDashStatus::unresolved},
        {"flat caps", dashed(2, {8, 6}, LayoutLineCap::flat), ClosedDashStatus::unresolved},
        {"no width", dashed(0, {8, 6}, LayoutLineCap::square), ClosedDashStatus::unresolved},
        {"infinite width", dashed(infinity, {8, 6}, LayoutLineCap::square), ClosedDashStatus::unresolved},
        {"an SVG dash", svg, ClosedDashStatus::none},
        {"solid", dashed(2, {}, LayoutLineCap::square), ClosedDashStatus::none},
        {"a NaN dash", dashed(2, {nan, 6}, LayoutLineCap::square), ClosedDashStatus::budgetExceeded},
        {"an infinite dash", dashed(2, {infinity, 6}, LayoutLineCap::square), ClosedDashStatus::budgetExceeded},
        {"a negative gap", dashed(2, {8, -6}, LayoutLineCap::square), ClosedDashStatus::budgetExceeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Subpath> subpaths = project(rectangle(10, 5), c.stroke, true, {});
        ASSERT_EQ(subpaths.size(), 1u);
        EXPECT_EQ(subpaths[0].shaft, rectangle(10, 5));
        EXPECT_EQ(subpaths[0].dashPhase, 0);
        EXPECT_EQ(subpaths[0].closedDashStatus, c.status);
        EXPECT_EQ(notice(c.status).has_value(), c.status != ClosedDashStatus::none);
    }
}

TEST(LineStrokeGeometry, ADottedClosedCurveIsFlattenedUnderTheOutputTransform) {
    const Commands outline = ellipse(50, 50, 40, 20);
    const LayoutStroke dotted = dashed(2, {2, 4}, LayoutLineCap::square);
    const std::vector<Subpath> subpaths = project(outline, dotted, false, LayoutTransform::scale(2, 2));
    ASSERT_EQ(subpaths.size(), 1u);
    const Subpath& subpath = subpaths[0];
    EXPECT_EQ(subpath.closedDashStatus, ClosedDashStatus::approximatedCurve);
    EXPECT_TRUE(notice(ClosedDashStatus::approximatedCurve));
    EXPECT_EQ(subpath.dashPhase, -1);

    // move(Q), line(S), lines around to Q, close; every point on the ellipse.
    const Commands& shaft = subpath.shaft;
    ASSERT_GT(shaft.size(), 20u);
    EXPECT_EQ(shaft[1], line(90, 50));
    EXPECT_EQ(shaft.back(), close());
    const LayoutPoint q = endPointOf(shaft[0]);
    EXPECT_NE(q, (LayoutPoint{90, 50}));
    EXPECT_EQ(endPointOf(shaft[shaft.size() - 2]), q);
    for (std::size_t i = 1; i + 1 < shaft.size(); ++i) {
        ASSERT_TRUE(std::holds_alternative<LayoutPathCommand::Line>(shaft[i].value));
        const LayoutPoint p = endPointOf(shaft[i]);
        EXPECT_NEAR(std::hypot((p.x - 50) / 40, (p.y - 50) / 20), 1, 1e-3);
    }
}

TEST(LineStrokeGeometry, AClosedCurveThatCannotBeFlattenedKeepsItsShape) {
    struct Case {
        const char* name;
        std::vector<double> dash;
        std::optional<LayoutTransform> transform;
        ClosedDashStatus status;
    };
    const Case cases[] = {
        {"dashes, not dots, on a curve ending where it starts",
         {8, 6},
         LayoutTransform::identity,
         ClosedDashStatus::unresolved},
        {"no output transform", {2, 4}, std::nullopt, ClosedDashStatus::unresolved},
        {"a degenerate output transform", {2, 4}, LayoutTransform::scale(1, 0), ClosedDashStatus::unresolved},
        {"an output so large the curve needs more than 16 levels or 50,000 points",
         {2, 4},
         LayoutTransform::scale(1e9, 1e9),
         ClosedDashStatus::budgetExceeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Commands outline = ellipse(50, 50, 40, 20);
        const std::vector<Subpath> subpaths =
            project(outline, dashed(2, c.dash, LayoutLineCap::square), false, c.transform);
        ASSERT_EQ(subpaths.size(), 1u);
        EXPECT_EQ(subpaths[0].shaft, outline);
        EXPECT_EQ(subpaths[0].dashPhase, 0);
        EXPECT_EQ(subpaths[0].closedDashStatus, c.status);
    }
}

TEST(LineStrokeGeometry, TheIntervalBudgetIsSharedByAPathAndARefusedSubpathSpendsNothing) {
    // Width 1, square caps, dash [1, 1]: the pattern is [0, 2], so a square of
    // side s plans 2s + 1 intervals.
    Commands path;
    for (double side : {30'000, 22'000, 3'000, 2'000}) {
        const Commands square = {move(0, 0), line(side, 0), line(side, side), line(0, side), close()};
        path.insert(path.end(), square.begin(), square.end());
    }
    const std::vector<Subpath> subpaths = project(path, dashed(1, {1, 1}, LayoutLineCap::square), false, {});
    ASSERT_EQ(subpaths.size(), 4u);
    const ClosedDashStatus expected[] = {
        ClosedDashStatus::budgetExceeded,  // 60,001 alone is too many
        ClosedDashStatus::adjusted,        // 44,001: the refused square spent nothing
        ClosedDashStatus::budgetExceeded,  // 6,001 of the 5,999 left
        ClosedDashStatus::adjusted,        // 4,001
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subpaths[i].closedDashStatus, expected[i]);
        const bool adjusted = expected[i] == ClosedDashStatus::adjusted;
        EXPECT_EQ(subpaths[i].dashPhase, adjusted ? -0.5 : 0);
        EXPECT_EQ(subpaths[i].shaft == subpaths[i].original, !adjusted);
    }
}

TEST(LineStrokeGeometry, TheShaftStopsShortOfEachLineEnd) {
    struct Case {
        const char* name;
        LayoutStroke stroke;
        double shaftEnd;
    };
    auto withEnd = [](EndKind kind, double widthFactor, double lengthFactor, std::optional<LayoutLineCap> cap) {
        LayoutStroke stroke = dashed(2, {}, cap);
        stroke.endDecoration = LayoutLineEnd{kind, widthFactor, lengthFactor};
        return stroke;
    };
    LayoutStroke flagOnly = dashed(2, {}, std::nullopt);
    flagOnly.endArrow = true;
    const Case cases[] = {
        {"triangle, flat caps: w(L - 0.5)", withEnd(EndKind::triangle, 3, 3, LayoutLineCap::flat), 95},
        {"triangle, square caps: plus w/2", withEnd(EndKind::triangle, 3, 3, LayoutLineCap::square), 94},
        {"triangle, round caps: plus w/2", withEnd(EndKind::triangle, 3, 3, LayoutLineCap::round), 94},
        {"a short triangle never lengthens", withEnd(EndKind::triangle, 3, 0.2, std::nullopt), 100},
        {"stealth: 0.6 L w", withEnd(EndKind::stealth, 3, 3, std::nullopt), 96.4},
        {"open arrow: its apex inset", withEnd(EndKind::arrow, 3, 3, std::nullopt), 100 - std::hypot(5.4, 3) / 3},
        {"open arrow of width 0: the cap alone", withEnd(EndKind::arrow, 0, 3, LayoutLineCap::square), 99},
        {"an arrow flag alone is a triangle of 3 by 3", flagOnly, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Subpath> subpaths = project({move(0, 0), line(100, 0)}, c.stroke, true, {});
        ASSERT_EQ(subpaths.size(), 1u);
        const Subpath& subpath = subpaths[0];
        ASSERT_EQ(subpath.shaft.size(), 2u);
        EXPECT_EQ(subpath.shaft[0], move(0, 0));
        EXPECT_NEAR(endPointOf(subpath.shaft[1]).x, c.shaftEnd, 1e-12);
        EXPECT_EQ(subpath.start, (Endpoint{{0, 0}, {100, 0}}));
        EXPECT_EQ(subpath.end, (Endpoint{{100, 0}, {0, 0}}));
        EXPECT_FALSE(subpath.approximatedCurveTrim);
    }
}

TEST(LineStrokeGeometry, HeadsThatSitOnTheEndLeaveTheShaftWhole) {
    for (EndKind kind : {EndKind::none, EndKind::oval, EndKind::diamond}) {
        SCOPED_TRACE(static_cast<int>(kind));
        LayoutStroke stroke = dashed(2, {}, LayoutLineCap::round);
        stroke.startDecoration = stroke.endDecoration = LayoutLineEnd{kind, 3, 3};
        const Commands line100 = {move(0, 0), line(100, 0)};
        EXPECT_EQ(project(line100, stroke, true, {})[0].shaft, line100);
    }
}

TEST(LineStrokeGeometry, TrimmingWalksAcrossSegmentsFromBothEnds) {
    LayoutStroke stroke = dashed(2, {}, std::nullopt);
    stroke.startArrow = stroke.endArrow = true;  // 5 points off each end
    const std::vector<Subpath> subpaths = project({move(0, 0), line(3, 0), line(3, 4), line(10, 4)}, stroke, true, {});
    ASSERT_EQ(subpaths.size(), 1u);
    const Commands& shaft = subpaths[0].shaft;
    ASSERT_EQ(shaft.size(), 3u);
    EXPECT_EQ(shaft[0], move(3, 2));
    EXPECT_EQ(shaft[1], line(3, 4));
    EXPECT_NEAR(endPointOf(shaft[2]).x, 5, 1e-12);
    EXPECT_EQ(endPointOf(shaft[2]).y, 4);
    EXPECT_EQ(subpaths[0].start, (Endpoint{{0, 0}, {3, 0}}));
    EXPECT_EQ(subpaths[0].end, (Endpoint{{10, 4}, {3, 4}}));
}

TEST(LineStrokeGeometry, ACurvedShaftIsCutByChordLengthAndSaysSo) {
    const std::array<LayoutPoint, 4> curve{{{0, 0}, {30, 60}, {70, 60}, {100, 0}}};
    LayoutStroke stroke = dashed(2, {}, std::nullopt);
    stroke.startArrow = stroke.endArrow = true;
    const std::vector<Subpath> subpaths =
        project({move(0, 0), LayoutPathCommand::cubic(curve[1], curve[2], curve[3])}, stroke, true, {});
    ASSERT_EQ(subpaths.size(), 1u);
    const Subpath& subpath = subpaths[0];
    EXPECT_TRUE(subpath.approximatedCurveTrim);
    EXPECT_EQ(subpath.start, (Endpoint{{0, 0}, {30, 60}}));
    EXPECT_EQ(subpath.end, (Endpoint{{100, 0}, {70, 60}}));
    ASSERT_EQ(subpath.shaft.size(), 2u);
    const auto* piece = std::get_if<LayoutPathCommand::Cubic>(&subpath.shaft[1].value);
    ASSERT_NE(piece, nullptr);
    const LayoutPoint first = endPointOf(subpath.shaft[0]);
    // The kept piece is the middle of the same curve, 5 points shorter at each
    // end as 32 chords measure it: within a tenth of a point of the true length.
    EXPECT_NEAR(cubicLength({first, piece->control1, piece->control2, piece->end}), cubicLength(curve) - 10, 0.1);
    EXPECT_NEAR(first.x, 100 - piece->end.x, 1e-9);  // symmetric curve, symmetric cut
    EXPECT_NEAR(first.y, piece->end.y, 1e-9);
}

TEST(LineStrokeGeometry, ALineShorterThanItsInsetsKeepsOnlyItsEnds) {
    LayoutStroke stroke = dashed(2, {}, std::nullopt);
    stroke.startArrow = stroke.endArrow = true;
    const std::vector<Subpath> subpaths = project({move(0, 0), line(9, 0)}, stroke, true, {});
    ASSERT_EQ(subpaths.size(), 1u);
    EXPECT_TRUE(subpaths[0].shaft.empty());
    EXPECT_EQ(subpaths[0].start, (Endpoint{{0, 0}, {9, 0}}));
    EXPECT_EQ(subpaths[0].end, (Endpoint{{9, 0}, {0, 0}}));
}

TEST(LineStrokeGeometry, EndDirectionsSkipPointsThatDoNotMove) {
    LayoutStroke stroke = dashed(1, {}, std::nullopt);
    const std::vector<Subpath> subpaths =
        project({move(0, 0), line(0, 0), line(10, 0), line(10, 1e-7), move(20, 0),
                 LayoutPathCommand::cubic({20, 0}, {25, 5}, {30, 0}), move(40, 0), line(40, 0)},
                stroke, true, {});
    ASSERT_EQ(subpaths.size(), 3u);
    EXPECT_EQ(subpaths[0].start, (Endpoint{{0, 0}, {10, 0}}));
    EXPECT_EQ(subpaths[0].end, (Endpoint{{10, 1e-7}, {0, 0}}));
    EXPECT_EQ(subpaths[1].start, (Endpoint{{20, 0}, {25, 5}}));
    EXPECT_EQ(subpaths[1].end, (Endpoint{{30, 0}, {25, 5}}));
    EXPECT_FALSE(subpaths[2].start || subpaths[2].end);  // a line that goes nowhere has no direction
}

TEST(LineStrokeGeometry, WithoutDecorationsOpenSubpathsKeepTheirCommandsAndHaveNoEnds) {
    LayoutStroke stroke = dashed(2, {}, std::nullopt);
    stroke.startArrow = stroke.endArrow = true;
    const Commands path = {move(0, 0), line(100, 0)};
    const std::vector<Subpath> subpaths = project(path, stroke, false, {});
    ASSERT_EQ(subpaths.size(), 1u);
    EXPECT_EQ(subpaths[0], (Subpath{.original = path, .shaft = path}));
}

TEST(LineStrokeGeometry, SplittingFollowsMovesAndCloses) {
    struct Case {
        const char* name;
        Commands path;
        std::vector<Commands> originals;
    };
    const Case cases[] = {
        {"lines before any move draw nothing", {line(1, 1), line(2, 2)}, {}},
        {"a close before any move draws nothing", {close(), line(2, 2)}, {}},
        {"each move starts a subpath",
         {line(1, 1), move(0, 0), line(5, 0), move(10, 0), line(15, 0)},
         {{move(0, 0), line(5, 0)}, {move(10, 0), line(15, 0)}}},
        {"a lone move is a subpath of its own",
         {move(1, 1), move(2, 2), line(3, 3)},
         {{move(1, 1)}, {move(2, 2), line(3, 3)}}},
        {"after a close, drawing goes on from the start point",
         {move(1, 0), line(5, 0), close(), line(5, 5)},
         {{move(1, 0), line(5, 0), close()}, {move(1, 0), line(5, 5)}}},
        {"a second close closes at the start point again",
         {move(1, 0), line(5, 0), close(), close()},
         {{move(1, 0), line(5, 0), close()}, {move(1, 0), close()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Subpath> subpaths = project(c.path, dashed(1, {}, std::nullopt), true, {});
        std::vector<Commands> originals;
        for (const Subpath& subpath : subpaths) originals.push_back(subpath.original);
        EXPECT_EQ(originals, c.originals);
    }
}

TEST(LineStrokeGeometry, OpenArrowWingsMeetOnTheEndPoint) {
    const OpenArrow arrow = openArrow({EndKind::arrow, 3, 3}, 2);
    EXPECT_DOUBLE_EQ(arrow.leg, 5.4);
    EXPECT_DOUBLE_EQ(arrow.inset, std::hypot(5.4, 3) / 3);
    const OpenArrow flat = openArrow({EndKind::arrow, 0, 3}, 2);
    EXPECT_DOUBLE_EQ(flat.leg, 5.4);
    EXPECT_EQ(flat.inset, 0);
}

TEST(LineStrokeGeometry, TheEffectiveLineEndIsTheDecorationElseTheArrowFlag) {
    LayoutStroke stroke = dashed(1, {}, std::nullopt);
    stroke.endArrow = true;
    stroke.startDecoration = LayoutLineEnd{EndKind::oval, 2, 5};
    EXPECT_EQ(startEnd(stroke), (LayoutLineEnd{EndKind::oval, 2, 5}));
    EXPECT_EQ(endEnd(stroke), (LayoutLineEnd{EndKind::triangle, 3, 3}));
    stroke.endArrow = false;
    EXPECT_EQ(endEnd(stroke), (LayoutLineEnd{EndKind::none, 3, 3}));
    stroke.startArrow = true;
    stroke.startDecoration = LayoutLineEnd{EndKind::none, 1, 1};  // a decoration wins over the flag
    EXPECT_EQ(startEnd(stroke), (LayoutLineEnd{EndKind::none, 1, 1}));
}

}  // namespace
