#include <Themes/FontReference.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/LanguageTag.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeSamples.hpp"

namespace {

using namespace Themes;
using ThemeSamples::hex;

TEST(SRGBColor, ReadsHexText) {
    struct Case {
        std::string text;
        std::optional<SRGBColor> expected;
    };
    const std::vector<Case> cases = {
        {"4472C4", SRGBColor{0x44, 0x72, 0xC4}},
        {"#4472c4", SRGBColor{0x44, 0x72, 0xC4}},
        {"+12345", SRGBColor{0x01, 0x23, 0x45}},
        {"#+12345", SRGBColor{0x01, 0x23, 0x45}},
        {"-00000", SRGBColor{0, 0, 0}},
        {"ffffff", SRGBColor{255, 255, 255}},
        {"-00001", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"4472C", std::nullopt},
        {"4472C44", std::nullopt},
        {"##4472C4", std::nullopt},
        {"#4472C4#", std::nullopt},
        {"4472 4", std::nullopt},
        {" 4472C4", std::nullopt},
        {"4472G4", std::nullopt},
        {"+-1234", std::nullopt},
        {"0x4472", std::nullopt},
        {"+", std::nullopt},
        {"\uFF14\uFF14\uFF17\uFF12\uFF23\uFF14", std::nullopt},  // full-width digits, six characters
        {"44722e\u0301", std::nullopt},                          // six characters, one with a combining mark
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(SRGBColor::fromHex(text), expected) << '"' << text << '"';
    }
}

TEST(SRGBColor, WritesSixUpperCaseDigitsThatReadBack) {
    EXPECT_EQ((SRGBColor{10, 11, 12}.hexString()), "0A0B0C");
    EXPECT_EQ((SRGBColor{0, 0, 0}.hexString()), "000000");
    EXPECT_EQ((SRGBColor{255, 255, 255}.hexString()), "FFFFFF");
    EXPECT_EQ((SRGBColor{0x44, 0x72, 0xC4}.hexString()), "4472C4");
    for (unsigned value = 0; value < 256; ++value) {
        const SRGBColor color{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(255 - value),
                              static_cast<std::uint8_t>(value ^ 0x5A)};
        EXPECT_EQ(SRGBColor::fromHex(color.hexString()), color) << color.hexString();
    }
}

TEST(ThemeTexts, CompareUnderCanonicalEquivalenceOnly) {
    const FontName precomposed("Caf\u00e9");
    const FontName decomposed("Cafe\u0301");
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_EQ(std::hash<FontName>{}(precomposed), std::hash<FontName>{}(decomposed));
    EXPECT_EQ(decomposed.rawValue, "Cafe\u0301");  // kept as given

    EXPECT_EQ(ThemeID("Caf\u00e9"), ThemeID("Cafe\u0301"));
    EXPECT_EQ(std::hash<LanguageTag>{}(LanguageTag("Caf\u00e9")), std::hash<LanguageTag>{}(LanguageTag("Cafe\u0301")));

    EXPECT_NE(FontName("Arial"), FontName("arial"));
    EXPECT_NE(FontName("Arial"), FontName("Arial "));
    EXPECT_NE(ScriptTag("Jpan"), ScriptTag("jpan"));
    EXPECT_EQ(FontName(""), FontName());
}

TEST(ThemeColorSlot, TextsAreTheCaseNamesExactly) {
    const std::vector<std::string> names = {"dark1",   "light1",  "dark2",     "light2",
                                            "accent1", "accent2", "accent3",   "accent4",
                                            "accent5", "accent6", "hyperlink", "followedHyperlink"};
    ASSERT_EQ(allThemeColorSlots.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(toString(allThemeColorSlots[i]), names[i]);
        EXPECT_EQ(fromString<ThemeColorSlot>(names[i]), allThemeColorSlots[i]);
    }
    for (const char* refused : {"Dark1", "Accent1", "dk1", "accent7", "", "hyperlink "}) {
        EXPECT_EQ(fromString<ThemeColorSlot>(refused), std::nullopt) << refused;
    }
}

TEST(ThemeColor, CaseAndPayloadsDecideEquality) {
    const auto black = hex("000000");
    EXPECT_NE(ThemeColor::rgb(black), ThemeColor::system(SystemThemeColor("windowText"), black));
    EXPECT_NE(ThemeColor::system(SystemThemeColor("windowText")),
              ThemeColor::system(SystemThemeColor("windowText"), black));
    EXPECT_EQ(ThemeColor::system(SystemThemeColor("windowText"), black),
              ThemeColor::system(SystemThemeColor("windowText"), black));
    EXPECT_NE(std::hash<ThemeColor>{}(ThemeColor::system(SystemThemeColor("x"))),
              std::hash<ThemeColor>{}(ThemeColor::system(SystemThemeColor("x"), black)));
}

TEST(ThemeColorScheme, NeedsAllTwelveSlots) {
    const auto full = ThemeSamples::officeColors();
    auto colors = full.colors();
    colors.erase(ThemeColorSlot::followedHyperlink);
    EXPECT_EQ(ThemeColorScheme::make(ThemeID("x"), "x", colors), std::nullopt);

    const auto made = ThemeColorScheme::make(full.id(), full.name(), full.colors());
    ASSERT_TRUE(made);
    for (ThemeColorSlot slot : allThemeColorSlots) EXPECT_EQ((*made)[slot], full.colors().at(slot));
}

TEST(ThemeColorScheme, WritingOneSlotChangesOnlyThatSlot) {
    const auto original = ThemeSamples::officeColors();
    auto edited = original;
    edited[ThemeColorSlot::accent3] = ThemeColor::rgb(hex("123456"));
    EXPECT_NE(edited, original);
    EXPECT_EQ(edited.colors().size(), 12u);
    for (ThemeColorSlot slot : allThemeColorSlots) {
        if (slot != ThemeColorSlot::accent3) {
            EXPECT_EQ(edited[slot], original[slot]);
        }
    }
    EXPECT_EQ(edited[ThemeColorSlot::accent3], ThemeColor::rgb(hex("123456")));
}

TEST(ThemeColorScheme, EqualityIgnoresFillOrderAndNameSpelling) {
    const auto original = ThemeSamples::officeColors();
    ThemeColorScheme::Colors reversed;
    for (auto slot = allThemeColorSlots.rbegin(); slot != allThemeColorSlots.rend(); ++slot) {
        reversed.emplace(*slot, original[*slot]);
    }
    auto copy = *ThemeColorScheme::make(original.id(), original.name(), reversed);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(std::hash<ThemeColorScheme>{}(copy), std::hash<ThemeColorScheme>{}(original));

    copy.setName("Caf\u00e9");
    auto other = copy;
    other.setName("Cafe\u0301");
    EXPECT_EQ(copy, other);
    EXPECT_EQ(std::hash<ThemeColorScheme>{}(copy), std::hash<ThemeColorScheme>{}(other));
    other.setID(ThemeID("another"));
    EXPECT_NE(copy, other);
}

TEST(ThemeFonts, ReferencesAndSets) {
    EXPECT_EQ(fontScriptPhysicalSlots(), (std::set<FontScript>{FontScript::latin, FontScript::eastAsian,
                                                               FontScript::complexScript, FontScript::symbol}));
    EXPECT_NE(FontReference::named(FontName("Arial")), FontReference::theme(ThemeFontRole::major, FontScript::latin));
    EXPECT_NE(FontReference::theme(ThemeFontRole::major, FontScript::latin),
              FontReference::theme(ThemeFontRole::minor, FontScript::latin));

    ThemeFontSet a;
    a.supplemental.emplace(ScriptTag("Jpan"), FontName("メイリオ"));
    a.supplemental.emplace(ScriptTag("Hang"), FontName("맑은 고딕"));
    ThemeFontSet b;
    b.supplemental.emplace(ScriptTag("Hang"), FontName("맑은 고딕"));
    b.supplemental.emplace(ScriptTag("Jpan"), FontName("メイリオ"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ThemeFontSet>{}(a), std::hash<ThemeFontSet>{}(b));
    ThemeFontSet c;
    c.supplemental.emplace(ScriptTag("hang"), FontName("맑은 고딕"));
    c.supplemental.emplace(ScriptTag("Jpan"), FontName("メイリオ"));
    EXPECT_NE(a, c);

    // An empty face is present, not absent.
    ThemeFontSet emptyLatin;
    emptyLatin.latin = FontName("");
    EXPECT_NE(emptyLatin, ThemeFontSet{});
}

}  // namespace
