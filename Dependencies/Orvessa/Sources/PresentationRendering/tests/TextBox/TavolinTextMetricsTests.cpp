// Text box metrics: line counts and overflow per text node, in node order.
#include <gtest/gtest.h>

#include <cmath>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationRendering/TavolinTextMetrics.hpp>

#include "TextBoxFixtures.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutText;
using TavolinTextMetrics::Box;
using TextBoxFixtures::measured;
using TextBoxFixtures::probeText;
using TextBoxFixtures::textNode;

struct Measured {
    std::string id;
    std::int64_t lines;
    bool overflows;
    bool operator==(const Measured&) const = default;
    friend void PrintTo(const Measured& box, std::ostream* out) {
        *out << box.id << ": " << box.lines << (box.overflows ? " lines, overflowing" : " lines");
    }
};

std::vector<Measured> measure(std::vector<LayoutNode> nodes) {
    LayoutSlide slide;
    slide.size = {960, 540};
    slide.nodes = std::move(nodes);
    std::vector<Measured> result;
    for (const Box& box : TavolinTextMetrics::measure(slide)) result.push_back({box.id, box.lines, box.overflows});
    return result;
}

TEST(TavolinTextMetrics, OnlyNodesWithTextAreMeasuredInNodeOrder) {
    LayoutNode shape = textNode("shape", {100, 100}, 0, 0, {});
    shape.text.reset();
    LayoutNode noParagraphs = textNode("empty", {100, 100}, 0, 0, LayoutText{});
    const LayoutNode cellA = textNode("table", {100, 100}, 0, 0, probeText({"ab"}, 10, true));
    const LayoutNode cellB = textNode("table", {100, 100}, 0, 0, probeText({"ab", "cd"}, 10, true));
    EXPECT_TRUE(measure({shape, noParagraphs}).empty());
    EXPECT_EQ(measure({cellA, shape, cellB}), (std::vector<Measured>{{"table", 1, false}, {"table", 2, false}}));
}

TEST(TavolinTextMetrics, WrappedTextCountsItsLinesAndOverflowsBeyondOnePoint) {
    // 8 glyphs of 10 points: one line in 80 points, two in 50.
    const LayoutText text = probeText({"abcd efg"}, 20, true);
    const double twoLines = measured(text, 50).height;
    struct Case {
        const char* name;
        LayoutSize size;
        Measured expected;
    };
    const std::vector<Case> cases{
        {"wide enough for one line", {100, 100}, {"sp", 1, false}},
        {"wrapped onto two lines", {50, 100}, {"sp", 2, false}},
        {"exactly one point short", {50, twoLines - 1}, {"sp", 2, false}},
        {"more than one point short", {50, twoLines - 1.01}, {"sp", 2, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(measure({textNode("sp", test.size, 0, 0, text)}), std::vector<Measured>{test.expected});
    }
    // A box without width is still measured, in a column of one point.
    const std::vector<Measured> degenerate = measure({textNode("sp", {0, 100}, 0, 0, text)});
    ASSERT_EQ(degenerate.size(), 1u);
    EXPECT_GE(degenerate[0].lines, 7);
    EXPECT_TRUE(degenerate[0].overflows);
}

TEST(TavolinTextMetrics, ABoxWithoutCharactersNeverOverflows) {
    // Empty paragraphs still count their lines, however little room the insets leave.
    LayoutText empty = probeText({"", ""}, 20, true);
    empty.top = 30;
    empty.bottom = 30;
    const std::vector<Measured> boxes = measure({textNode("oval", {400, 40}, 0, 0, empty)});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].overflows);
    EXPECT_GE(boxes[0].lines, 1);
    LayoutText spilling = probeText({"", "x"}, 20, true);
    spilling.top = 30;
    spilling.bottom = 30;
    EXPECT_TRUE(measure({textNode("oval", {400, 40}, 0, 0, spilling)})[0].overflows);
}

TEST(TavolinTextMetrics, TheTextScaleEnlargesTheBoxButNotTheInsets) {
    LayoutText text = probeText({"abcd efgh ijkl"}, 10, true);  // 70 points on one line
    text.left = 2;
    text.right = 2;
    LayoutNode node = textNode("sp", {50, 10}, 0, 0, text);
    EXPECT_EQ(measure({node}), (std::vector<Measured>{{"sp", 2, true}}));
    node.textScale = LayoutSize{1.5, 2};  // a 75 × 20 box, 71 points wide inside
    EXPECT_EQ(measure({node}), (std::vector<Measured>{{"sp", 1, false}}));
}

TEST(TavolinTextMetrics, UnwrappedTextKeepsItsHardLinesAndOverflowsSideways) {
    const LayoutText text = probeText({"abcdefghij", "klm"}, 10, false);
    EXPECT_EQ(measure({textNode("sp", {30, 200}, 0, 0, text)}), (std::vector<Measured>{{"sp", 2, true}}));
    EXPECT_EQ(measure({textNode("sp", {200, 200}, 0, 0, text)}), (std::vector<Measured>{{"sp", 2, false}}));
}

TEST(TavolinTextMetrics, BoxesEncodeAsObjectsWithTheirThreeKeys) {
    const nlohmann::ordered_json json = TavolinTextMetrics::encodeJSON(Box{"a", 2, false});
    EXPECT_EQ(json.dump(), R"({"id":"a","lines":2,"overflows":false})");
    const Box decoded =
        TavolinTextMetrics::decodeBox(nlohmann::ordered_json::parse(R"({"overflows":true,"lines":3,"id":"b"})"));
    EXPECT_EQ(decoded.id, "b");
    EXPECT_EQ(decoded.lines, 3);
    EXPECT_TRUE(decoded.overflows);
    for (const char* broken : {R"({"id":"a","lines":2})", R"({"id":"a","lines":2.5,"overflows":false})", "[]"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(TavolinTextMetrics::decodeBox(nlohmann::ordered_json::parse(broken)),
                     PresentationModel::JSONDecodingError);
    }
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
