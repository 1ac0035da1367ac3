/*
 * These tests check the step from a preset name, size and adjust values to finished layout paths.
 * Some shapes are drawn by code, upArrow at any size and others when a side is zero; the rest come
 * from the shared definitions table. Code-drawn results are reduced to a list of corners and a
 * closed flag and compared exactly, while shapes from definitions are compared by tolerance or by
 * their distinct positions. The shipped table must load for the definition-based cases to work.
 */
#include <Orvessa/PresentationLayout/DrawingPresetProjector.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include <Orvessa/PresentationLayout/DrawingTextRectangle.hpp>

#include "GeometryTestSupport.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::GeometryGuide;
using SlideCore::Rect;
namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;
using Testing::geometryFailure;

/// The points of a polygon or polyline drawn by code, and whether it closes.
struct Polygon {
    std::vector<LayoutPoint> points;
    // Stays false for an open polyline such as a connector.
    bool closed = false;
};

// Only moves, lines and closes are read. A curve would add no point, so this suits straight-edged
// shapes only.
Polygon polygonOf(const LayoutPath& path) {
    Polygon polygon;
    for (const LayoutPathCommand& command : path.commands) {
        if (const auto* move = std::get_if<LayoutPathCommand::Move>(&command.value))
            polygon.points.push_back(move->point);
        if (const auto* line = std::get_if<LayoutPathCommand::Line>(&command.value))
            polygon.points.push_back(line->point);
        if (std::holds_alternative<LayoutPathCommand::Close>(command.value)) polygon.closed = true;
    }
    return polygon;
}

// Besides returning the corners, this checks what code-drawn shapes have in common: a single path,
// stroked, and filled exactly when it is closed.
Polygon drawn(std::string_view preset, LayoutSize size, const std::vector<GeometryGuide>& adjustments = {}) {
    const auto paths = DrawingPresetProjector::project(preset, size, adjustments);
    EXPECT_TRUE(paths && paths->size() == 1);
    EXPECT_EQ(paths->front().fill, polygonOf(paths->front()).closed);
    EXPECT_TRUE(paths->front().stroke);
    return polygonOf(paths->front());
}

TEST(DrawingPresetProjector, EveryShippedPresetProjectsWithItsTextRectangle) {
    const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared();
    ASSERT_FALSE(definitions.failure()) << definitions.failure()->description();
    std::vector<std::string> names;
    for (const auto& [name, definition] : definitions.shapes()) names.push_back(name);
    // upArrow has no entry in the table, so it is added by hand.
    names.push_back("upArrow");
    // Wide, tall and square sizes make each side the shorter one in turn, which matters to
    // formulas built on the shorter side.
    for (const LayoutSize size : {LayoutSize{120, 80}, LayoutSize{80, 120}, LayoutSize{50, 50}}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(testing::Message() << name << " at " << size.width << "x" << size.height);
            std::optional<std::vector<LayoutPath>> paths;
            // The assignment sits inside the check so that a throwing preset is reported and the
            // loop goes on to the others.
            EXPECT_NO_THROW(paths = DrawingPresetProjector::project(name, size, {}));
            EXPECT_TRUE(paths && !paths->empty());
            const DrawingPresetDefinitions::Definition* definition = definitions.find(name);
            std::optional<Rect> rect;
            EXPECT_NO_THROW(rect = DrawingTextRectangle::preset(name, size, {}));
            // A text rectangle is expected for a shape without a definition, here upArrow, and for
            // definitions that declare one. For the rest it must be absent.
            EXPECT_EQ(rect.has_value(), definition == nullptr || definition->rect.has_value());
        }
    }
}

TEST(DrawingPresetProjector, UpArrowIsDrawnByCodeAsTheMirroredDownArrow) {
    // By default the head is 50% of the shorter side, 50 points, and the shaft is half the width,
    // from x = 25 to x = 75.
    const auto upArrow = drawn("upArrow", {100, 200});
    EXPECT_TRUE(upArrow.closed);
    EXPECT_EQ(upArrow.points,
              (std::vector<LayoutPoint>{{25, 200}, {25, 50}, {0, 50}, {50, 0}, {100, 50}, {75, 50}, {75, 200}}));

    // The down arrow comes from its definition: the same outline turned upside
    // down, its tip at (50, 200), though it starts at another corner.
    const auto downArrow = DrawingPresetProjector::project("downArrow", {100, 200}, {});
    ASSERT_TRUE(downArrow);
    std::vector<LayoutPoint> expected;
    for (const LayoutPoint& point : upArrow.points) expected.push_back({point.x, 200 - point.y});
    std::vector<LayoutPoint> actual = polygonOf(downArrow->front()).points;
    // Both lists are sorted by x, then y, because the outlines start at different corners and only
    // the set of points is to match.
    const auto byPosition = [](LayoutPoint a, LayoutPoint b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); };
    std::sort(expected.begin(), expected.end(), byPosition);
    std::sort(actual.begin(), actual.end(), byPosition);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
    }
}

TEST(DrawingPresetProjector, DoubleArrowsDrawnByCodeHaveTwoHeads) {
    // At zero width the shorter side is 0, yet all ten corners of the outline are kept.
    EXPECT_EQ(drawn("upDownArrow", {0, 200}).points.size(), 10u);
    // From the definition: heads of ss × 50% = 50 points at each end of a 200-point arrow.
    const auto leftRight = DrawingPresetProjector::project("leftRightArrow", {200, 100}, {});
    ASSERT_TRUE(leftRight);
    const auto points = polygonOf(leftRight->front()).points;
    EXPECT_EQ(points.size(), 10u);
    // The set merges corners that share an x, leaving the two tips at 0 and 200 and the head bases
    // at 50 and 150.
    std::set<double> along;
    for (const LayoutPoint& point : points) along.insert(point.x);
    EXPECT_EQ(along, (std::set<double>{0, 50, 150, 200}));
    EXPECT_EQ(drawn("leftRightArrow", {200, 0}).points,
              (std::vector<LayoutPoint>{
                  {0, 0}, {0, 0}, {0, 0}, {200, 0}, {200, 0}, {200, 0}, {200, 0}, {200, 0}, {0, 0}, {0, 0}}));
}

TEST(DrawingPresetProjector, DegenerateShapesAreDrawnByCode) {
    // Corners that fall together are kept as repeated points, not merged. With zero height, the
    // rightArrow's head length is 0, so its five head corners all land on (100, 0). The ellipse
    // turns into an open line, and the connector's 200% of a zero width is still 0.
    const struct {
        const char* preset;
        LayoutSize size;
        std::vector<GeometryGuide> adjustments;
        std::vector<LayoutPoint> points;
        bool closed;
    } cases[] = {
        {"triangle", {100, 0}, {}, {{0, 0}, {50, 0}, {100, 0}}, true},
        {"ellipse", {0, 80}, {}, {{0, 0}, {0, 80}}, false},
        {"roundRect", {120, 0}, {}, {{0, 0}, {120, 0}, {120, 0}, {0, 0}}, true},
        {"bentConnector3", {0, 40}, {{"adj1", "val 200000"}}, {{0, 0}, {0, 0}, {0, 40}, {0, 40}}, false},
        {"rightArrow", {100, 0}, {}, {{0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 0}, {0, 0}}, true},
        {"diamond", {0, 10}, {}, {{0, 0}, {0, 5}, {0, 10}, {0, 5}}, true},
        {"chevron", {30, 0}, {}, {{0, 0}, {30, 0}, {30, 0}, {30, 0}, {0, 0}, {0, 0}}, true},
        {"bentConnector2", {0, 5}, {}, {{0, 0}, {0, 0}, {0, 5}}, false},
        {"line", {0, 0}, {}, {{0, 0}, {0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        const Polygon polygon = drawn(c.preset, c.size, c.adjustments);
        EXPECT_EQ(polygon.points, c.points);
        EXPECT_EQ(polygon.closed, c.closed);
    }
}

// adj1 sets the shaft width as a share of the arrow's width, and adj2 the head length as a share
// of the shorter side: 25% of 100 puts the shoulders at y = 25.
TEST(DrawingPresetProjector, UpArrowHeadsAndShaftFollowTheirAdjustValues) {
    // A full-width shaft and a head a quarter of the shorter side long.
    EXPECT_EQ(drawn("upArrow", {100, 200}, {{"adj1", "val 100000"}, {"adj2", "val 25000"}}).points,
              (std::vector<LayoutPoint>{{0, 200}, {0, 25}, {0, 25}, {50, 0}, {100, 25}, {100, 25}, {100, 200}}));
    // A head longer than the arrow is the whole arrow; a negative one is none.
    EXPECT_EQ(drawn("upArrow", {100, 20}, {{"adj2", "val 100000"}}).points.at(1), (LayoutPoint{25, 20}));
    // Point 1 is where the left shaft edge meets the head. The negative length is held at 0, so
    // this point rises to the height of the tip.
    EXPECT_EQ(drawn("upArrow", {100, 20}, {{"adj2", "val -5"}}).points.at(1), (LayoutPoint{25, 0}));
}

TEST(DrawingPresetProjector, RefusesOverridesThePresetDoesNotDeclare) {
    // Code-drawn shapes check their overrides as well, and the message then also names the preset.
    // The value 1e300 is finite, so it passes formula evaluation and is stopped by the shape's own
    // limit, whereas the division by zero already fails in the formula.
    const struct {
        const char* preset;
        LayoutSize size;
        std::vector<GeometryGuide> adjustments;
        std::string message;
    } cases[] = {
        {"upArrow", {100, 200}, {{"adj", "val 1"}}, "図形 upArrow の調整値 adj は未対応または重複しています。"},
        {"upArrow",
         {100, 200},
         {{"adj1", "val 1"}, {"adj1", "val 2"}},
         "図形 upArrow の調整値 adj1 は未対応または重複しています。"},
        {"rect", {0, 10}, {{"adj", "val 1"}}, "図形 rect の調整値 adj は未対応または重複しています。"},
        {"triangle", {0, 10}, {{"adj", "*/ 1 1 0"}}, "図形guide式の結果が非有限値です。"},
        {"hexagon", {0, 10}, {{"vf", "val 1e300"}}, "六角形の調整値が上限外です。"},
        {"bentConnector3", {10, 0}, {{"adj1", "val 1e300"}}, "コネクタの折れ点が上限外です。"},
        {"triangle", {-1, 10}, {}, "図形寸法または計算上限が不正です。"},
        // Not drawn by code: its definition divides by the zero width.
        {"star5", {0, 80}, {}, "自由曲線の座標領域が不正です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(geometryFailure([&] { DrawingPresetProjector::project(c.preset, c.size, c.adjustments); }),
                  c.message);
    }
}

TEST(DrawingPresetProjector, UnknownPresetsAreAbsentAndRefusedDefinitionsFail) {
    // With a usable table, an unknown name gives an empty result and no error.
    EXPECT_FALSE(DrawingPresetProjector::project("noSuchShape", {10, 10}, {}));

    // One preset too few makes the table a refused one.
    const auto refused = DrawingPresetDefinitions::decode(Testing::definitionsText({}, 185));
    const std::string stored = refused.failure()->description();
    EXPECT_EQ(geometryFailure([&] { DrawingPresetProjector::project("star5", {10, 10}, {}, refused); }), stored);
    // A refused table cannot tell whether the name exists, so the stored error is thrown instead
    // of an empty result.
    EXPECT_EQ(geometryFailure([&] { DrawingPresetProjector::project("noSuchShape", {10, 10}, {}, refused); }), stored);
    // Drawn by code, the road needs no definitions.
    EXPECT_TRUE(DrawingPresetProjector::project("upArrow", {10, 10}, {}, refused));
}

}  // namespace
}  // namespace Orvessa::PresentationLayout
