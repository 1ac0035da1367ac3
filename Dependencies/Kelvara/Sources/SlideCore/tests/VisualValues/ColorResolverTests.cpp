// Colour resolution against a theme, a colour map and a placeholder colour.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/ColorResolver.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

const CanonicalText drawingMLNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
const CanonicalText drawingMLStrict = "http://purl.oclc.org/ooxml/drawingml/main";

const ThemeColors theme{
    {"lt1", Color::rgb("FFFFFF")},
    {"dk1", Color::rgb("000000")},
    {"accent1", Color::rgb("4472C4")},
    {"accent2", Color::theme("bg1")},  // names inside the theme go through the map again
};
const ColorMap colorMap{{"bg1", "lt1"}, {"tx1", "dk1"}};

Color schemeWith(CanonicalText name, std::vector<ColorTransform> transforms) {
    return Color::value({ColorBase::scheme(std::move(name)), std::move(transforms)});
}

ColorTransform transform(CanonicalText name, std::optional<CanonicalText> value,
                         CanonicalText space = drawingMLNamespace) {
    return {std::move(name), std::move(value), std::move(space)};
}

// The message of the one diagnostic of a failed resolution.
std::string failure(const ColorResolution& resolution) {
    if (resolution.color) return "resolved";
    if (resolution.diagnostics.size() != 1) return "diagnostics: " + std::to_string(resolution.diagnostics.size());
    return resolution.diagnostics.front().message.str();
}

void expectColor(const ColorResolution& resolution, double red, double green, double blue, double alpha) {
    ASSERT_TRUE(resolution.color) << failure(resolution);
    EXPECT_TRUE(resolution.diagnostics.empty());
    EXPECT_DOUBLE_EQ(resolution.color->red, red);
    EXPECT_DOUBLE_EQ(resolution.color->green, green);
    EXPECT_DOUBLE_EQ(resolution.color->blue, blue);
    EXPECT_DOUBLE_EQ(resolution.color->alpha, alpha);
}

TEST(ColorResolver, HexColoursResolveWhateverTheThemeAndMap) {
    for (const ThemeColors& anyTheme : {theme, ThemeColors{}}) {
        expectColor(ColorResolver::resolve(Color::black, anyTheme, colorMap), 0, 0, 0, 1);
        expectColor(ColorResolver::resolve(Color::white, anyTheme, {}), 1, 1, 1, 1);
        expectColor(ColorResolver::resolve(Color::blue, anyTheme, colorMap), 35.0 / 255, 100.0 / 255, 170.0 / 255, 1);
    }
    EXPECT_EQ(ColorResolver::resolve(Color::rgb("2364aa"), theme, colorMap),
              ColorResolver::resolve(Color::blue, theme, colorMap));
    expectColor(ColorResolver::resolve(Color::value({ColorBase::sRGB("FF0000"), {}}), {}, {}), 1, 0, 0, 1);
}

TEST(ColorResolver, SchemeColourThroughTheMapWithAlphaModThenAlphaOff) {
    const Color bg1 = schemeWith("bg1", {transform("alphaMod", "50000"), transform("alphaOff", "-10000")});
    expectColor(ColorResolver::resolve(bg1, theme, colorMap), 1, 1, 1, 0.4);
    expectColor(ColorResolver::resolve(Color::theme("tx1"), theme, colorMap), 0, 0, 0, 1);
    expectColor(ColorResolver::resolve(Color::theme("accent2"), theme, colorMap), 1, 1, 1, 1);
}

TEST(ColorResolver, AlphaTransforms) {
    struct Case {
        std::vector<ColorTransform> transforms;
        double alpha;
    };
    const std::vector<Case> cases = {
        {{transform("alpha", "100%")}, 1},
        {{transform("alpha", "25000", drawingMLStrict)}, 0.25},
        {{transform("alphaMod", "250000")}, 1},  // the product is clamped
        {{transform("alpha", "50%"), transform("alphaOff", "-80000")}, 0},
        {{transform("alpha", "40000"), transform("alphaMod", "150%")}, 0.6},
        {{transform("alphaOff", "-100%")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        expectColor(ColorResolver::resolve(Color::value({ColorBase::sRGB("000000"), c.transforms}), {}, {}), 0, 0, 0,
                    c.alpha);
    }
}

TEST(ColorResolver, AnInnerLevelsAlphaCarriesIntoTheOuterTransforms) {
    const ThemeColors translucent{{"accent1", Color::value({ColorBase::sRGB("FFFFFF"), {transform("alpha", "50%")}})}};
    expectColor(ColorResolver::resolve(schemeWith("accent1", {transform("alphaMod", "50%")}), translucent, {}), 1, 1, 1,
                0.25);
}

TEST(ColorResolver, PlaceholderColour) {
    const Color phClr = schemeWith("phClr", {transform("alphaMod", "50%")});
    EXPECT_EQ(failure(ColorResolver::resolve(phClr, theme, colorMap)), "未解決のテーマ色: phClr");
    expectColor(ColorResolver::resolve(phClr, theme, colorMap, Color::theme("tx1")), 0, 0, 0, 0.5);
    EXPECT_EQ(failure(ColorResolver::resolve(phClr, theme, colorMap, Color::theme("phClr"))), "循環したテーマ色参照");
}

TEST(ColorResolver, FailuresGiveNoColourAndOneDiagnostic) {
    const ThemeColors cyclic{
        {"accent1", Color::theme("accent1")},
        {"lt1", Color::theme("bg1")},
    };
    struct Case {
        Color color;
        ThemeColors theme;
        const char* message;
    };
    const std::vector<Case> cases = {
        {Color::rgb("FFFFF"), {}, "不正なsRGB色"},
        {Color::rgb("FFFFFFF"), {}, "不正なsRGB色"},
        {Color::rgb("#FFFFF"), {}, "不正なsRGB色"},
        {Color::rgb("FFFFFG"), {}, "不正なsRGB色"},
        {Color::rgb("+12345"), {}, "不正なsRGB色"},
        {Color::rgb("-00000"), {}, "不正なsRGB色"},
        {Color::rgb(" 12345"), {}, "不正なsRGB色"},
        {Color::value({ColorBase::sRGB("0x1234"), {}}), {}, "不正なsRGB色"},
        {Color::theme("accent1"), cyclic, "循環したテーマ色参照"},
        {Color::theme("bg1"), cyclic, "循環したテーマ色参照"},  // bg1 -> lt1 -> bg1 through the map
        {Color::theme("accent1"), {}, "未解決のテーマ色: accent1"},
        {Color::theme("bg1"), {}, "未解決のテーマ色: lt1"},
        {Color::value({ColorBase::system("window", CanonicalText("FFFFFF")), {}}), theme,
         "システム色はOS側で解決が必要です。fallbackは原本値として保持します"},
        {Color::value({ColorBase::scRGB(1, 0, 0), {}}), theme, "この基本色の解決は未対応です"},
        {Color::value({ColorBase::hsl(0, 1, 0.5), {}}), theme, "この基本色の解決は未対応です"},
        {Color::value({ColorBase::preset("red"), {}}), theme, "この基本色の解決は未対応です"},
        {schemeWith("tx1", {transform("lumMod", "75000")}), theme, "未対応または不正な色変換: lumMod"},
        {schemeWith("tx1", {transform("alpha", "50000", "urn:example:foreign")}), theme,
         "未対応または不正な色変換: alpha"},
        {schemeWith("tx1", {transform("alpha", std::nullopt)}), theme, "未対応または不正な色変換: alpha"},
        {schemeWith("tx1", {transform("alpha", "%")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alpha", "")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alpha", "half")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alphaMod", "1e400%")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alphaMod", "inf")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alpha", "100001")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alpha", "-1")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alphaMod", "-1")}), theme, "色変換が範囲外です"},
        {schemeWith("tx1", {transform("alphaOff", "-100.5%")}), theme, "色変換が範囲外です"},
        // The first failing transform ends the evaluation.
        {schemeWith("tx1", {transform("lumMod", "x"), transform("alpha", "")}), theme,
         "未対応または不正な色変換: lumMod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(encodeJSON(c.color).dump());
        EXPECT_EQ(failure(ColorResolver::resolve(c.color, c.theme, colorMap)), c.message);
    }
}

TEST(ColorResolver, TheDiagnosticSaysTheColourWasLeftUnresolved) {
    const ColorResolution resolution = ColorResolver::resolve(Color::theme("accent6"), theme, colorMap);
    const SlideDiagnostic expected{
        .code = DiagnosticCode("colorUnresolved"),
        .feature = FeatureID("PNT-002"),
        .severity = DiagnosticSeverity::warning,
        .stage = DiagnosticStage::read,
        .action = DiagnosticAction::unresolved,
        .location = DiagnosticLocation{.part = "", .sourceElement = "color", .slideID = {}, .elementID = {}},
        .count = 1,
        .message = "未解決のテーマ色: accent6",
    };
    EXPECT_EQ(resolution, (ColorResolution{std::nullopt, {expected}}));
}

// A theme whose entries c1 ... cN each name the next, the last holding hex.
ThemeColors chainOf(int length) {
    ThemeColors chain;
    for (int i = 1; i < length; ++i) chain["c" + std::to_string(i)] = Color::theme("c" + std::to_string(i + 1));
    chain["c" + std::to_string(length)] = Color::rgb("FFFFFF");
    return chain;
}

TEST(ColorResolver, ChainsOf31NamesResolveAnd32Fail) {
    expectColor(ColorResolver::resolve(Color::theme("c1"), chainOf(31), {}), 1, 1, 1, 1);
    EXPECT_EQ(failure(ColorResolver::resolve(Color::theme("c1"), chainOf(32), {})), "色参照が深すぎます");
}

TEST(ColorResolver, ResultsRoundTripThroughJSON) {
    for (const Color& color : {Color::blue, Color::theme("nowhere")}) {
        const ColorResolution resolution = ColorResolver::resolve(color, theme, colorMap);
        EXPECT_EQ(Testing::roundTrip(resolution), resolution);
    }
    EXPECT_EQ(encodeJSON(ColorResolution{ResolvedColor{1, 0.5, 0, 1}, {}}),
              Testing::json(R"({"color":{"red":1,"green":0.5,"blue":0,"alpha":1},"diagnostics":[]})"));
    EXPECT_EQ(Testing::decodingFailure<ColorResolution>(Testing::json(R"({"color":null})")),
              R"(missing member "diagnostics")");
    EXPECT_EQ(Testing::decodingFailure<ResolvedColor>(Testing::json(R"({"red":1,"green":1,"blue":1})")),
              R"(missing member "alpha")");
}

}  // namespace
}  // namespace SlideCore
