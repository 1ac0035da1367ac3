// The text layout policies: the policy's stored form, shrinking text into its
// box, growing boxes to their text, and copying a node with a new size.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <Orvessa/PresentationRendering/TextLayout.hpp>

#include "TextBoxFixtures.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutContent;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutSize;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutSpacing;
using PresentationModel::LayoutText;
using PresentationModel::LayoutTextFrame;
using PresentationModel::LayoutTransform;
using TextBoxFixtures::measured;
using TextBoxFixtures::probeText;
using TextBoxFixtures::textNode;

// Each test builds nodes with textNode and probeText, runs them through TextLayout, and compares
// the resulting nodes, sizes and notices with values worked out here. Expected sizes come from
// measured rather than from fixed numbers, so they follow whatever the probe font gives. slideOf
// supplies the one-slide input for resolve, while shrink, scaled and replacing are also called
// directly. Notices are compared as whole sentences, so changing the wording in the renderer means
// changing it here too.
const std::string unfitAtOnePercent = "文字が縮小率1%でも領域に収まらないため、原本の文字サイズでクリップします。";
const std::string outsideSlide = "拡張後の文字領域がスライドの外にはみ出します。スライドの境界でクリップします。";
const std::string sizeBeyondLimit = "文字に必要な領域が上限を超えるため、元の寸法で描画します。";

// Restates the fitting rule independently of the code under test. The height is rounded up and
// given one spare point: a text 23.2 high needs 25 inside the top and bottom insets. The width
// gets no such allowance.
bool fits(const LayoutText& text, LayoutSize box) {
    const LayoutSize size = measured(text, box.width);
    return std::ceil(size.height) + 1 <= box.height - text.top - text.bottom &&
           size.width <= box.width - text.left - text.right;
}

// The 960 by 540 size matters to the test that grows a box past the slide's edge; nodes keep the
// order given, which the index checks rely on.
LayoutSlide slideOf(std::vector<LayoutNode> nodes) {
    LayoutSlide slide;
    slide.id = "s1";
    slide.size = {960, 540};
    slide.nodes = std::move(nodes);
    return slide;
}

// Fixes the strings as a storage format: renaming one, or reordering the policy list, fails here.
TEST(TextLayoutPolicy, IsStoredAsItsExactRawValue) {
    std::vector<std::string> texts;
    for (TextLayoutPolicy policy : allTextLayoutPolicies) {
        texts.emplace_back(Platform::toString(policy));
        EXPECT_EQ(decodeTextLayoutPolicy(encodeJSON(policy)), policy);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"preserve", "shrink", "expand"}));
    // Near misses: matching is case-sensitive, surrounding space is not trimmed, and the
    // enumerator's own name is not an accepted form.
    for (const char* other : {"Preserve", "SHRINK", " expand", "fitTextToLayout"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(Platform::fromString<TextLayoutPolicy>(other));
        EXPECT_THROW(decodeTextLayoutPolicy(PresentationModel::JSONValue(other)), PresentationModel::JSONDecodingError);
    }
    EXPECT_THROW(decodeTextLayoutPolicy(PresentationModel::JSONValue(1)), PresentationModel::JSONDecodingError);
}

// The 40-point text cannot fit a 20 by 10 box, so equality shows that overflow alone changes
// nothing and reports nothing under this policy.
TEST(TextLayout, PreserveReturnsTheStoredNodes) {
    const LayoutSlide slide = slideOf({textNode("a", {20, 10}, 0, 0, probeText({"overflowing text"}, 40, true))});
    const ResolvedNodes resolved = TextLayout::resolve(slide, TextLayoutPolicy::preserveLayout);
    EXPECT_EQ(resolved.nodes, slide.nodes);
    EXPECT_TRUE(resolved.notices.empty());
}

TEST(TextLayout, ShrinkScalesATextDownUntilItFits) {
    const LayoutText text = probeText({"abcdefgh", "ijkl"}, 20, true);
    const LayoutSize box{100, 40};
    // Guards the premise: a text that already fitted would come back unscaled and the factor
    // checks below would mean nothing.
    ASSERT_FALSE(fits(text, box));
    const FittedText fitted = TextLayout::shrink(text, box, "sp2");
    // The run started at 20 points, so its new size divided by 20 recovers the scale that was
    // chosen.
    const double factor = fitted.text.paragraphs[0].runs[0].fontSize / 20;
    EXPECT_GT(factor, 0.01);
    EXPECT_LT(factor, 1);
    // The found factor must fit and one slightly larger must not, which pins it as close to the
    // largest fitting scale. The step 0.99 / 4096 is the span from 1% to 100% halved twelve times,
    // about 0.00024; the extra 1e-9 absorbs rounding.
    EXPECT_TRUE(fits(fitted.text, box));
    // The bisection's last failing step lies within 1/4096 above the factor found.
    EXPECT_FALSE(fits(TextLayout::scaled(text, factor + 0.99 / 4096 + 1e-9), box));
    ASSERT_EQ(fitted.notices.size(), 1u);
    EXPECT_EQ(fitted.notices[0].elementID, "sp2");
    // The percentage is cut, not rounded: a factor of 0.756 is reported as 75%.
    EXPECT_EQ(fitted.notices[0].message, "レイアウトと余白を維持し、文字を" +
                                             std::to_string(static_cast<int>(factor * 100)) + "%へ縮小しました。");
}

// In all these cases the text must come back equal to its input; only the notices differ.
TEST(TextLayout, ShrinkLeavesTextAloneWhenItFitsOrCannotBeFitted) {
    const LayoutText text = probeText({"abcd"}, 20, true);
    auto withInsets = [&](double top, double bottom) {
        LayoutText result = text;
        result.top = top;
        result.bottom = bottom;
        return result;
    };
    struct Case {
        const char* name;
        LayoutText text;
        LayoutSize box;
        std::vector<std::string> messages;
    };
    // The insets decide the middle cases. 60 - 30 - 30 leaves no height, so there is nothing to
    // fit into and no notice. 60 - 30 - 29.5 leaves 0.5, a real area, but the spare point alone
    // exceeds it at any scale, so the 1% notice appears. A NaN height makes comparisons false, and
    // must still end quietly with the text unchanged.
    const std::vector<Case> cases{
        {"already fits, though smaller would too", text, {200, 200}, {}},
        {"no height inside the insets", withInsets(30, 30), {200, 60}, {}},
        {"less than a point inside the insets", withInsets(30, 29.5), {200, 60}, {unfitAtOnePercent}},
        {"not a number", text, {200, std::nan("")}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const FittedText fitted = TextLayout::shrink(test.text, test.box, "sp2");
        EXPECT_EQ(fitted.text, test.text);
        std::vector<std::string> messages;
        for (const RenderNotice& notice : fitted.notices) messages.push_back(notice.message);
        EXPECT_EQ(messages, test.messages);
    }
}

// Sets one value of each kind so that a wrongly scaled or forgotten one breaks the equality.
// Halving turns 20 into 10, the end run's 10 into 5, the space before from 6 into 3 and the
// 30-point line spacing into 15. The inset, the indent, the 1.2 line spacing and the percentage
// stay, the relative ones because they already follow the font size.
TEST(TextLayout, ScalingTouchesFontSizesAndPointSpacingsOnly) {
    LayoutText text = probeText({"a"}, 20, true);
    text.top = 4;
    PresentationModel::LayoutParagraph& paragraph = text.paragraphs[0];
    paragraph.endRun = TestFonts::run("", TestFonts::probeFamily, 10);
    paragraph.spaceBefore = 6;
    paragraph.indent = 8;
    paragraph.lineSpacing = 1.2;
    paragraph.lineSpacingValue = LayoutSpacing::points(30);
    paragraph.spaceBeforeValue = LayoutSpacing::percentage(0.5);
    const LayoutText half = TextLayout::scaled(text, 0.5);
    LayoutText expected = text;
    expected.paragraphs[0].runs[0].fontSize = 10;
    expected.paragraphs[0].endRun->fontSize = 5;
    expected.paragraphs[0].spaceBefore = 3;
    expected.paragraphs[0].lineSpacingValue = LayoutSpacing::points(15);
    EXPECT_EQ(half, expected);
}

TEST(TextLayout, ShrinkAppliesToTableCellsAndExpandLeavesThemToTheTableStep) {
    LayoutNode cellNode = textNode("t", {40, 10}, 0, 0, probeText({"abcdefgh"}, 20, true));
    // This mark alone makes the node a cell; the slide itself lists no table.
    cellNode.tableCell = PresentationModel::LayoutTableCell{"t", 0, 1, 0};
    const LayoutSlide slide = slideOf({cellNode});
    const ResolvedNodes shrunk = TextLayout::resolve(slide, TextLayoutPolicy::fitTextToLayout);
    EXPECT_LT(shrunk.nodes[0].text->paragraphs[0].runs[0].fontSize, 20);
    EXPECT_EQ(shrunk.nodes[0].size, cellNode.size);
    // Expanding must return the cell untouched and silent, even though its 40 by 10 box is too
    // small for the text.
    const ResolvedNodes expanded = TextLayout::resolve(slide, TextLayoutPolicy::fitLayoutToText);
    EXPECT_EQ(expanded.nodes, slide.nodes);
    EXPECT_TRUE(expanded.notices.empty());
}

TEST(TextLayout, ExpandGrowsBoxesToTheirTextAndNeverShrinksThem) {
    // The wrapped text is measured at its box's width of 100, since its height depends on where it
    // breaks. The unwrapped line is measured at 1000, which is just ample room.
    const LayoutText wrapped = probeText({"abcd efgh ijkl mnop"}, 20, true);
    const LayoutText line = probeText({"abcdefghijkl"}, 20, false);
    const double wrappedHeight = std::ceil(measured(wrapped, 100).height) + 1;
    const double lineWidth = std::ceil(measured(line, 1000).width) + 1;
    const double lineHeight = std::ceil(measured(line, 1000).height) + 1;
    struct Case {
        const char* name;
        LayoutText text;
        LayoutSize size;
        LayoutSize grown;
    };
    // Each axis is judged separately: a side that is already large enough keeps its exact value,
    // so only the lacking side takes the measured one.
    const std::vector<Case> cases{
        {"a wrapped text grows only in height", wrapped, {100, 20}, {100, wrappedHeight}},
        {"an unwrapped line wider than its box widens it", line, {50, 100}, {lineWidth, 100}},
        {"a box larger than its text stays", line, {500, 400}, {500, 400}},
        {"both", line, {50, 10}, {lineWidth, lineHeight}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const LayoutSlide slide = slideOf({textNode("sp3", test.size, 10, 20, test.text)});
        const ResolvedNodes resolved = TextLayout::resolve(slide, TextLayoutPolicy::fitLayoutToText);
        EXPECT_EQ(resolved.nodes[0].size, test.grown);
        EXPECT_EQ(resolved.nodes[0].transform, LayoutTransform::translation(10, 20));  // grows right and down
        // A notice is due exactly when the size changed. Only the sentence's fixed parts are
        // checked here; the test after this one checks the numbers.
        if (test.grown == test.size) {
            EXPECT_TRUE(resolved.notices.empty());
        } else {
            ASSERT_EQ(resolved.notices.size(), 1u);
            EXPECT_EQ(resolved.notices[0].elementID, "sp3");
            const std::string& message = resolved.notices[0].message;
            EXPECT_TRUE(message.starts_with("文字サイズを維持し、領域を") && message.find(" → ") != std::string::npos &&
                        message.ends_with(" ptへ拡張しました。周囲の要素は移動しません。"))
                << message;
        }
    }
}

TEST(TextLayout, ExpandWritesSizesInTheirShortestFormWithAFraction) {
    LayoutNode node = textNode("sp3", {720, 10}, 0, 0, probeText({"abc"}, 20, true));
    node.textScale = LayoutSize{1, 2};  // needs half as much height in node units
    // The text is laid out in scaled units, so the need is divided by 2 to return to node units: a
    // measured height of 24 gives (24 + 1) / 2 = 12.5.
    const double height = (std::ceil(measured(*node.text, 720).height) + 1) / 2;
    const ResolvedNodes resolved = TextLayout::resolve(slideOf({node}), TextLayoutPolicy::fitLayoutToText);
    std::ostringstream expected;
    // The height is a multiple of 0.5, so the stream prints either a fraction or a bare whole
    // number; the latter needs ".0" added, as in 13.0.
    expected << "文字サイズを維持し、領域を720.0 × 10.0 → 720.0 × " << height
             << (height == std::floor(height) ? ".0" : "") << " ptへ拡張しました。周囲の要素は移動しません。";
    ASSERT_EQ(resolved.notices.size(), 1u);
    EXPECT_EQ(resolved.notices[0].message, expected.str());
}

TEST(TextLayout, ExpandReportsBoxesItCannotOrShouldNotGrow) {
    LayoutNode beyond = textNode("sp4", {100, 10}, 0, 0, probeText({"abc"}, 20, true));
    // Dividing by 1e-6 makes even one line need millions of units, which forces the size limit.
    beyond.textScale = LayoutSize{1, 1e-6};
    LayoutNode outside = textNode("sp4", {100, 10}, 900, 530, probeText({"abc"}, 20, true));
    const ResolvedNodes resolved = TextLayout::resolve(slideOf({beyond, outside}), TextLayoutPolicy::fitLayoutToText);
    // The first node gives one notice and stays as it was. The second starts at y 530 with height
    // 10, touching the slide's bottom at 540, so any growth crosses it; it still grows, and its
    // outside notice comes last.
    ASSERT_EQ(resolved.notices.size(), 3u);
    EXPECT_EQ(resolved.notices[0].message, sizeBeyondLimit);
    EXPECT_EQ(resolved.nodes[0], beyond);
    EXPECT_EQ(resolved.notices[2].message, outsideSlide);
    EXPECT_GT(resolved.nodes[1].size.height, 10);
}

TEST(TextLayout, ARotatedTextFrameIsPlacedAgainAboutItsNewCentre) {
    LayoutNode node = textNode("sp5", {100, 10}, 0, 0, probeText({"abc"}, 20, true));
    // A quarter turn makes an outdated transform visible: growth in height would then shift the
    // centre sideways instead of down.
    node.textFrame = LayoutTextFrame{LayoutTransform::translation(200, 100), 90, false, false};
    node.transform = node.textFrame->placement(node.size);
    const ResolvedNodes resolved = TextLayout::resolve(slideOf({node}), TextLayoutPolicy::fitLayoutToText);
    const LayoutSize grown = resolved.nodes[0].size;
    ASSERT_GT(grown.height, 10);
    EXPECT_EQ(resolved.nodes[0].transform, node.textFrame->placement(grown));
    // The frame's unrotated corner stays at (200, 100) while the centre moves. If the box grew
    // from 10 to 30 high, the centre would go from (250, 105) to (250, 115).
    const auto centre = resolved.nodes[0].transform.apply(grown.width / 2, grown.height / 2);
    EXPECT_NEAR(centre.x, 200 + grown.width / 2, 1e-9);
    EXPECT_NEAR(centre.y, 100 + grown.height / 2, 1e-9);
}

TEST(TextLayout, ReplacingRescalesPathsToTheNewSize) {
    LayoutNode node = textNode("sp6", {100, 50}, 0, 0, probeText({"a"}, 10, true));
    node.content =
        LayoutContent::paths({LayoutPath{{LayoutPathCommand::move({10, 10}), LayoutPathCommand::line({100, 50}),
                                          LayoutPathCommand::quadratic({0, 25}, {50, 0}),
                                          LayoutPathCommand::cubic({1, 2}, {3, 4}, {5, 5}), LayoutPathCommand::close()},
                                         true,
                                         false,
                                         PresentationModel::LayoutFillRule::evenodd}});
    node.stroke = PresentationModel::LayoutStroke{};
    // Height goes from 50 to 80, so y values are multiplied by 1.6 and x values by 1: (10, 10)
    // becomes (10, 16), and control points scale like end points. The stroke and the path's flags
    // carry over unchanged.
    const LayoutNode grown = replacing(node, {100, 80}, LayoutTransform::translation(1, 2), *node.text);
    LayoutNode expected = node;
    expected.size = {100, 80};
    expected.transform = LayoutTransform::translation(1, 2);
    expected.content = LayoutContent::paths(
        {LayoutPath{{LayoutPathCommand::move({10, 16}), LayoutPathCommand::line({100, 80}),
                     LayoutPathCommand::quadratic({0, 40}, {50, 0}),
                     LayoutPathCommand::cubic({1, 3.2}, {3, 6.4}, {5, 8}), LayoutPathCommand::close()},
                    true,
                    false,
                    PresentationModel::LayoutFillRule::evenodd}});
    EXPECT_EQ(grown, expected);
    LayoutNode flat = node;
    // A zero height gives no ratio to scale by, so the path must be kept rather than filled with
    // infinities or NaN.
    flat.size = {100, 0};
    EXPECT_EQ(replacing(flat, {100, 80}, {}, *node.text).content, node.content);  // nothing to scale from
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
