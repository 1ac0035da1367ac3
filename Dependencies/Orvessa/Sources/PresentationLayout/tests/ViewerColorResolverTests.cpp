/*
 * Resolves colours of the document model to RGBA values and checks both the result and the
 * messages that explain it. Most cases call the resolver directly through resolve(), whose theme,
 * colour map and placeholder are empty unless a case supplies them. A missing colour in the result
 * means the caller has to use its own fallback, but a message does not imply that: a system colour
 * resolves and still reports an approximation. The last case goes through the layout builder,
 * where the messages become notices of an element.
 */
#include <gtest/gtest.h>

#include <Orvessa/PresentationLayout/ViewerColorResolver.hpp>
#include <SlideCore/NS.hpp>

#include "LayoutTestSupport.hpp"

namespace Orvessa::PresentationLayout::Testing {
namespace {

using SlideCore::Color;
using SlideCore::ColorBase;
using SlideCore::ColorTransform;
using Theme = std::map<std::string, Color>;

// The value stays text, because reading it is part of what is tested: "50%" and "50000" are two
// spellings of one amount.
ColorTransform transform(std::string name, std::string value, std::string_view ns = SlideCore::NS::a) {
    return ColorTransform{std::move(name), std::move(value), std::string(ns)};
}

// The order of the list matters, since transforms are applied one after another.
Color withTransforms(ColorBase base, std::vector<ColorTransform> transforms) {
    return Color::value({std::move(base), std::move(transforms)});
}

ViewerColorResolver::Result resolve(const Color& color, const Theme& theme = {},
                                    const std::map<std::string, std::string>& colorMap = {},
                                    const std::optional<Color>& placeholder = std::nullopt) {
    return ViewerColorResolver::resolve(color, theme, colorMap, placeholder);
}

std::string unresolved(const std::string& name) {
    return "テーマ色 " + name + " は未解決です。代替色を使います。";
}

// A theme whose entry cN refers to cN+1, and whose last entry is red.
Theme chain(int references) {
    // With 3 references this gives c1 to c2, c2 to c3 and c3 as red. With 1 the loop does not run
    // and c1 itself is red.
    Theme theme;
    for (int i = 1; i < references; ++i) theme["c" + std::to_string(i)] = Color::theme("c" + std::to_string(i + 1));
    theme["c" + std::to_string(references)] = Color::rgb("FF0000");
    return theme;
}

TEST(ViewerColorResolver, HexColorsNeedSixHexadecimalDigits) {
    EXPECT_EQ(resolve(Color::rgb("FF0000")).color, (PM::LayoutColor{1, 0, 0, 1}));
    EXPECT_EQ(resolve(withTransforms(ColorBase::sRGB("00ff00"), {})).color, (PM::LayoutColor{0, 1, 0, 1}));
    // Too short, not hexadecimal, too long and empty. The three-digit short form is refused, not
    // expanded.
    for (const char* hex : {"F00", "GG0000", "FF00000", ""}) {
        SCOPED_TRACE(hex);
        const auto result = resolve(Color::rgb(hex));
        EXPECT_FALSE(result.color);
        EXPECT_EQ(result.messages, std::vector<std::string>{"不正な色指定に代替色を使います。"});
    }
}

TEST(ViewerColorResolver, ChainsResolveUpToThirtyOneReferences) {
    // The colour itself is the first reference.
    EXPECT_EQ(resolve(Color::theme("c1"), chain(31)).color, (PM::LayoutColor{1, 0, 0, 1}));

    // One reference more than the limit. The depth message comes first, then one message for each
    // of the 32 names as the calls return, from c32 back to c1: 1 + 32 = 33.
    const auto tooDeep = resolve(Color::theme("c1"), chain(32));
    EXPECT_FALSE(tooDeep.color);
    // Stops the case here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(tooDeep.messages.size(), 33u);
    EXPECT_EQ(tooDeep.messages.front(), "色参照が深すぎます。代替色を使います。");
    EXPECT_EQ(tooDeep.messages[1], unresolved("c32")) << "innermost reference first";
    EXPECT_EQ(tooDeep.messages.back(), unresolved("c1"));
}

TEST(ViewerColorResolver, CyclesAndMissingNamesFallBack) {
    // The name is met a second time and refused, and then the outer reference fails too, which
    // gives two messages. No depth message appears, so a cycle is recognised before the depth
    // limit is reached.
    const auto self = resolve(Color::theme("accent1"), {{"accent1", Color::theme("accent1")}});
    EXPECT_FALSE(self.color);
    EXPECT_EQ(self.messages, (std::vector<std::string>{unresolved("accent1"), unresolved("accent1")}));

    // Goes from a to b and back to a. The repeated a fails first, then b, then the first a, hence
    // three messages.
    const auto pair = resolve(Color::theme("a"), {{"a", Color::theme("b")}, {"b", Color::theme("a")}});
    EXPECT_FALSE(pair.color);
    EXPECT_EQ(pair.messages, (std::vector<std::string>{unresolved("a"), unresolved("b"), unresolved("a")}));

    EXPECT_EQ(resolve(Color::theme("accent9")).messages, std::vector<std::string>{unresolved("accent9")});
    // Without a placeholder colour, phClr is reported like a name the theme does not have.
    EXPECT_EQ(resolve(Color::theme("phClr")).messages, std::vector<std::string>{unresolved("phClr")});
}

TEST(ViewerColorResolver, ColourMapAndPlaceholderLeadToTheirTargets) {
    const Theme theme{{"lt1", Color::rgb("FFFFFF")}};
    // The theme has no bg1; the colour map sends the name to lt1 first.
    EXPECT_EQ(resolve(Color::theme("bg1"), theme, {{"bg1", "lt1"}}).color, PM::LayoutColor::white);
    // The transform belongs to the reference, not to the placeholder colour, and is applied after
    // the placeholder is put in: black with an alpha of 0.25.
    const Color shadedPlaceholder = withTransforms(ColorBase::scheme("phClr"), {transform("alpha", "25%")});
    EXPECT_EQ(resolve(shadedPlaceholder, theme, {}, Color::rgb("000000")).color, (PM::LayoutColor{0, 0, 0, 0.25}));
}

TEST(ViewerColorResolver, AlphaTransformsReadPercentAndThousandths) {
    const ColorBase red = ColorBase::sRGB("FF0000");
    EXPECT_DOUBLE_EQ(resolve(withTransforms(red, {transform("alpha", "50%")})).color->alpha, 0.5);
    EXPECT_DOUBLE_EQ(resolve(withTransforms(red, {transform("alpha", "50000")})).color->alpha, 0.5);
    // An alpha set outright must be in range and is refused at 150%. A sum that leaves the range
    // is clamped instead: 20% - 30% = -10% becomes 0 in the case below.
    const auto tooOpaque = resolve(withTransforms(red, {transform("alpha", "150%")}));
    EXPECT_FALSE(tooOpaque.color);
    EXPECT_EQ(tooOpaque.messages, std::vector<std::string>{"透明度が範囲外です。"});
    const auto offset = resolve(withTransforms(red, {transform("alpha", "20%"), transform("alphaOff", "-30%")}));
    EXPECT_EQ(offset.color, (PM::LayoutColor{1, 0, 0, 0})) << "alpha is clamped after each transform";
    EXPECT_EQ(resolve(withTransforms(red, {transform("alphaMod", "-1")})).messages,
              std::vector<std::string>{"透明度倍率が範囲外です。"});
}

TEST(ViewerColorResolver, LightnessAndTintSnapToWholeSteps) {
    // 0.5 * 0.75 + 0.25 = 0.625, and 0.625 * 255 = 159.375 snaps to 159. Applying the offset first
    // would give 0.5625, so the result also fixes the order.
    const auto grey = resolve(
        withTransforms(ColorBase::hsl(0, 0, 0.5), {transform("lumMod", "75000"), transform("lumOff", "25000")}));
    ASSERT_TRUE(grey.color);
    // 0.625 before the snap.
    EXPECT_EQ(grey.color->red, 159.0 / 255);
    EXPECT_EQ(grey.color->blue, 159.0 / 255);

    // A tint of 40% keeps 0.4 of each channel and adds 0.6: 0.5 becomes 0.8, 0 becomes 0.6 and 1
    // stays 1.
    const auto tint = resolve(withTransforms(ColorBase::hsl(270, 1, 0.5), {transform("tint", "40%")}));
    ASSERT_TRUE(tint.color);
    // (0.5, 0, 1) tinted is (0.8, 0.6, 1), each then on the nearest 1/255.
    EXPECT_EQ(tint.color->red, 204.0 / 255);
    EXPECT_EQ(tint.color->green, 153.0 / 255);
    EXPECT_EQ(tint.color->blue, 1.0);

    // The linear 0.1 is about 0.349 in sRGB, or 89.04 steps of 1/255. It lies between two steps,
    // so a snap would show.
    const auto alphaOnly = resolve(withTransforms(ColorBase::scRGB(0.1, 0.1, 0.1), {transform("alpha", "50%")}));
    EXPECT_NE(alphaOnly.color->red * 255, std::round(alphaOnly.color->red * 255)) << "alpha alone does not snap";
}

TEST(ViewerColorResolver, UnknownOrForeignTransformsMakeTheColourFallBack) {
    const ColorBase red = ColorBase::sRGB("FF0000");
    EXPECT_EQ(resolve(withTransforms(red, {transform("hueOff", "10")})).messages,
              std::vector<std::string>{"色変換 hueOff は未対応です。代替色を使います。"});
    EXPECT_EQ(resolve(withTransforms(red, {transform("gamma", "0")})).messages,
              std::vector<std::string>{"色変換 gamma は未対応です。代替色を使います。"});
    // A known name with a readable value is still refused in a foreign namespace. The strict
    // namespace, tried last, is accepted like the default one.
    EXPECT_EQ(resolve(withTransforms(red, {transform("alpha", "50%", "urn:other")})).messages,
              std::vector<std::string>{"不正または未対応の色変換: alpha"});
    EXPECT_EQ(resolve(withTransforms(red, {transform("alpha", "half")})).messages,
              std::vector<std::string>{"不正または未対応の色変換: alpha"});
    EXPECT_TRUE(resolve(withTransforms(red, {transform("alpha", "50%", SlideCore::NS::strictA)})).color);
}

TEST(ViewerColorResolver, OtherBaseColours) {
    // The saved colour stands in for the system's current one, which is why a message accompanies
    // the result. Without a saved colour, as in the next call, nothing can be resolved.
    const auto system = resolve(withTransforms(ColorBase::system("window", "FFFFFF"), {}));
    EXPECT_EQ(system.color, PM::LayoutColor::white);
    EXPECT_EQ(system.messages, std::vector<std::string>{"システム色は保存済みfallbackで近似します。"});
    EXPECT_EQ(resolve(withTransforms(ColorBase::system("window"), {})).messages,
              std::vector<std::string>{"システム色が未解決です。"});
    EXPECT_EQ(resolve(withTransforms(ColorBase::preset("red"), {})).messages,
              std::vector<std::string>{"この基本色の解決は未対応です。代替色を使います。"});
    // scRGB channels are linear and are converted to sRGB. 0.0031308 is where the straight part of
    // the sRGB curve ends, so the plain factor 12.92 applies; 1 goes through the power part, hence
    // the tolerance.
    const auto linear = resolve(withTransforms(ColorBase::scRGB(1, 0.0031308, 0), {}));
    EXPECT_NEAR(linear.color->red, 1, 1e-15);
    EXPECT_DOUBLE_EQ(linear.color->green, 0.0031308 * 12.92);
    EXPECT_EQ(resolve(withTransforms(ColorBase::scRGB(1.5, 0, 0), {})).messages,
              std::vector<std::string>{"scRGB色が範囲外です。"});
    EXPECT_EQ(resolve(withTransforms(ColorBase::hsl(120, 1, 0.5), {})).color, (PM::LayoutColor{0, 1, 0, 1}));
    // One degree past a full turn is refused, not wrapped round to 1.
    EXPECT_EQ(resolve(withTransforms(ColorBase::hsl(361, 1, 0.5), {})).messages,
              std::vector<std::string>{"HSL色が範囲外です。"});
}

// Through the builder: the document core's resolver first, then the
// evaluator, whose reasons become notices of the element.
TEST(BuilderColours, ReasonsBecomeColourNoticesAndPlaceholderNeverResolves) {
    Element system = shape("A");
    system.fill = SlideCore::Fill::solid(withTransforms(ColorBase::system("window", "FFFFFF"), {}));
    Element placeholder = shape("B");
    placeholder.fill = SlideCore::Fill::solid(Color::theme("phClr"));
    Element themed = shape("C");
    themed.fill = SlideCore::Fill::solid(Color::theme("accent1"));
    const PM::LayoutSlide slide = layoutSlide({system, placeholder, themed});

    EXPECT_EQ(node(slide, "A").fill, PM::LayoutColor::white);
    EXPECT_EQ(node(slide, "B").fill, PM::LayoutColor::white) << "the fill's fallback";
    EXPECT_EQ(node(slide, "C").fill, PM::LayoutColor::fromHex(SlideCore::Theme::defaultColors().at("accent1").str(), 1))
        << "a presentation made in memory colours with its summary theme";
    // The whole list is compared, so it also shows that C adds no notice. A is listed although its
    // colour resolved, and the entries follow the order of the elements.
    const std::vector<PM::LayoutNotice> expected{
        {"layout.color", "システム色は保存済みfallbackで近似します。", "S1", "A"},
        {"layout.color", unresolved("phClr"), "S1", "B"},
    };
    EXPECT_EQ(slide.notices, expected);
}

}  // namespace
}  // namespace Orvessa::PresentationLayout::Testing
