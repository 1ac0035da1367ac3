// Layout helpers: grid cells, alignment to a reference rectangle and even
// distribution along an axis, with the limits checked before anything is made
// or moved.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/Layout.hpp>
#include <SlideCore/SlideError.hpp>

#include "../SlideErrorMatching.hpp"

namespace SlideCore {
namespace {

using Testing::slideErrorOf;

const SlideError badGrid = SlideError::invalidModel("グリッドのサイズ・行列数・余白が不正です");
const SlideError doesNotFit = SlideError::invalidModel("均等配置する要素が指定領域に収まりません");
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

Element framed(CanonicalText id, Rect frame) {
    return Element{.id = std::move(id), .frame = frame};
}

Element unframed(CanonicalText id) {
    return Element{.id = std::move(id)};
}

std::vector<double> xs(const std::vector<Element>& elements) {
    std::vector<double> values;
    for (const Element& element : elements) values.push_back(element.frame ? element.frame->x : nan);
    return values;
}

TEST(Layout, GridListsCellsRowByRow) {
    EXPECT_EQ(Layout::grid({0, 0, 320, 210}, 2, 3, 10, Insets::zero), (std::vector<Rect>{{0, 0, 100, 100},
                                                                                         {110, 0, 100, 100},
                                                                                         {220, 0, 100, 100},
                                                                                         {0, 110, 100, 100},
                                                                                         {110, 110, 100, 100},
                                                                                         {220, 110, 100, 100}}));
    EXPECT_EQ(Layout::grid({10, 20, 300, 200}, 1, 1, 5, Insets{.top = 1, .left = 2, .bottom = 3, .right = 4}),
              (std::vector<Rect>{{12, 21, 294, 196}}));
    // Negative insets are fine while everything stays finite.
    EXPECT_EQ(Layout::grid({0, 0, 100, 100}, 1, 1, 0, Insets::all(-10)), (std::vector<Rect>{{-10, -10, 120, 120}}));
    // Room for exactly the gaps leaves cells 0 wide.
    EXPECT_EQ(Layout::grid({0, 0, 20, 50}, 1, 3, 10, Insets::zero),
              (std::vector<Rect>{{0, 0, 0, 50}, {10, 0, 0, 50}, {20, 0, 0, 50}}));
    EXPECT_EQ(Layout::grid({0, 0, 1000, 1000}, 316, 316, 0, Insets::zero).size(), 316u * 316u);
}

TEST(Layout, GridRefusesBadCountsAndValuesBeforeMakingCells) {
    struct Case {
        std::string what;
        Rect area;
        std::int64_t rows;
        std::int64_t columns;
        double gap;
        Insets insets;
    };
    const Rect area{0, 0, 320, 210};
    const std::vector<Case> cases = {
        {"no rows", area, 0, 3, 0, Insets::zero},
        {"negative columns", area, 2, -1, 0, Insets::zero},
        {"10001 columns", area, 1, 10'001, 0, Insets::zero},
        {"400 × 300 cells", area, 400, 300, 0, Insets::zero},
        {"317 × 316 cells", area, 317, 316, 0, Insets::zero},
        {"huge counts whose product would overflow", area, std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max(), 0, Insets::zero},
        {"negative gap", area, 2, 3, -1, Insets::zero},
        {"NaN gap", area, 2, 3, nan, Insets::zero},
        {"NaN inset", area, 2, 3, 0, Insets{.left = nan}},
        {"infinite width", {0, 0, infinity, 210}, 2, 3, 0, Insets::zero},
        {"infinite origin", {-infinity, 0, 320, 210}, 2, 3, 0, Insets::zero},
        {"gaps wider than the area", area, 1, 3, 161, Insets::zero},
        {"gaps taller than the area", area, 3, 1, 106, Insets::zero},
        {"insets eat the room for the gaps", area, 1, 2, 10, Insets{.left = 160, .right = 151}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(slideErrorOf([&] { (void)Layout::grid(test.area, test.rows, test.columns, test.gap, test.insets); }),
                  badGrid);
    }
}

TEST(Layout, AlignMovesOnlyTheOriginOfFramedElements) {
    const Rect reference{100, 50, 400, 300};
    struct Case {
        Layout::Alignment alignment;
        Rect expected;
    };
    const Rect start{7, 9, 80, 100};
    const std::vector<Case> cases = {
        {Layout::Alignment::left, {100, 9, 80, 100}},
        {Layout::Alignment::horizontalCenter, {260, 9, 80, 100}},
        {Layout::Alignment::right, {420, 9, 80, 100}},
        {Layout::Alignment::top, {7, 50, 80, 100}},
        {Layout::Alignment::verticalCenter, {7, 150, 80, 100}},
        {Layout::Alignment::bottom, {7, 250, 80, 100}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.alignment));
        Element shape = framed("a", start);
        shape.rotation = 30;
        shape.flipHorizontal = true;
        shape.children = {framed("child", {1, 2, 3, 4})};
        std::vector<Element> elements = {shape, unframed("b")};
        Layout::align(elements, test.alignment, reference);

        Element expected = shape;
        expected.frame = test.expected;
        EXPECT_EQ(elements[0], expected) << "children, rotation and flips stay";
        EXPECT_EQ(elements[1], unframed("b"));
    }
}

TEST(Layout, DistributeSpacesFramesEvenlyInListOrder) {
    // Listed out of position order: placement follows the list.
    std::vector<Element> elements = {framed("a", {300, 5, 50, 10}), unframed("x"), framed("b", {0, 6, 100, 10}),
                                     framed("c", {10, 7, 50, 10})};
    Layout::distribute(elements, Layout::Axis::horizontal, {0, 0, 400, 100});
    EXPECT_EQ(xs({elements[0], elements[2], elements[3]}), (std::vector<double>{0, 150, 350}));
    EXPECT_EQ(elements[0].frame->y, 5) << "the other coordinate stays";
    EXPECT_EQ(elements[1], unframed("x"));

    std::vector<Element> single = {framed("a", {300, 70, 50, 20})};
    Layout::distribute(single, Layout::Axis::vertical, {0, 10, 400, 100});
    EXPECT_EQ(single[0].frame, (Rect{300, 10, 50, 20}));

    std::vector<Element> exact = {framed("a", {0, 0, 10, 40}), framed("b", {0, 0, 10, 60})};
    Layout::distribute(exact, Layout::Axis::vertical, {0, 5, 10, 100});
    EXPECT_EQ(exact[0].frame->y, 5);
    EXPECT_EQ(exact[1].frame->y, 45) << "edge to edge";

    std::vector<Element> none = {unframed("a"), unframed("b")};
    EXPECT_NO_THROW(Layout::distribute(none, Layout::Axis::horizontal, {0, 0, 0, 0}));
}

TEST(Layout, DistributeRefusesWhatDoesNotFitAndMovesNothing) {
    struct Case {
        std::string what;
        std::vector<Element> elements;
        Rect reference;
    };
    const std::vector<Case> cases = {
        {"wider than the rectangle", {framed("a", {1, 0, 250, 10}), framed("b", {2, 0, 251, 10})}, {0, 0, 500, 100}},
        {"infinite extent", {framed("a", {1, 0, 10, 10})}, {0, 0, infinity, 100}},
        {"NaN size", {framed("a", {1, 0, nan, 10})}, {0, 0, 100, 100}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Element> elements = test.elements;
        EXPECT_EQ(slideErrorOf([&] { Layout::distribute(elements, Layout::Axis::horizontal, test.reference); }),
                  doesNotFit);
        EXPECT_EQ(xs(elements), xs(test.elements));
    }
}

}  // namespace
}  // namespace SlideCore
