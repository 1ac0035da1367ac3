// Sizes, rectangles and insets: constants, derived edges, insetting, IEEE
// equality and the JSON forms.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/Rect.hpp>
#include <SlideCore/Size.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Geometry, SlideSizesAreInPoints) {
    EXPECT_EQ(Size::widescreen, (Size{960, 540}));
    EXPECT_EQ(Size::standard, (Size{720, 540}));
}

TEST(Geometry, InsetMovesEveryEdgeInwardsWithoutClamping) {
    EXPECT_EQ(Rect(10, 20, 100, 50).inset(Insets{.top = 5, .left = 10, .bottom = 15, .right = 20}),
              (Rect{20, 25, 70, 30}));
    EXPECT_EQ(Rect(0, 0, 10, 10).inset(Insets::all(8)), (Rect{8, 8, -6, -6}));
    EXPECT_EQ(Insets::all(0), Insets::zero);
    EXPECT_EQ(Insets::all(3), (Insets{3, 3, 3, 3}));
}

TEST(Geometry, DerivedEdges) {
    const Rect rect{10, -4, 5, 4};
    EXPECT_EQ(rect.minX(), 10);
    EXPECT_EQ(rect.midX(), 12.5);
    EXPECT_EQ(rect.maxX(), 15);
    EXPECT_EQ(rect.minY(), -4);
    EXPECT_EQ(rect.midY(), -2);
    EXPECT_EQ(rect.maxY(), 0);
    EXPECT_EQ(rect.size(), (Size{5, 4}));
}

TEST(Geometry, EqualityFollowsIEEE) {
    const Rect withNaN{0, 0, nan, 1};
    EXPECT_NE(withNaN, withNaN);
    EXPECT_EQ((Size{0, 0}), (Size{-0.0, 0}));
}

TEST(Geometry, JSONFormsHaveExactlyTheFieldKeys) {
    EXPECT_EQ(encodeJSON(Size::widescreen), json(R"({"width":960,"height":540})"));
    EXPECT_EQ(encodeJSON(Rect{1, 2, 3, 4}), json(R"({"x":1,"y":2,"width":3,"height":4})"));
    EXPECT_EQ(roundTrip(Rect{1.5, -2, 0, 4}), (Rect{1.5, -2, 0, 4}));
    EXPECT_EQ(decodeJSON<Rect>(json(R"({"x":1,"y":2,"width":3,"height":4,"depth":5})")), (Rect{1, 2, 3, 4}));
}

TEST(Geometry, DecodingRequiresEveryKeyAsANumber) {
    EXPECT_EQ(decodingFailure<Size>(json(R"({"width":960})")), "missing member \"height\"");
    EXPECT_NE(decodingFailure<Rect>(json(R"({"x":1,"y":2,"width":3,"height":null})")), "decoded");
    EXPECT_NE(decodingFailure<Rect>(json(R"({"x":1,"y":2,"width":"3","height":4})")), "decoded");
}

}  // namespace
}  // namespace SlideCore
