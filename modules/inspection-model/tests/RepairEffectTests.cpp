#include <gtest/gtest.h>

#include <PresentationModel/RepairEffect.hpp>

#include "Samples.hpp"

namespace PresentationModel {
namespace {

using Slot = ThemeSlotChange::Slot;
using Themes::FontScript;
using Themes::ThemeColor;
using Themes::ThemeColorSlot;
using Themes::ThemeFontRole;

const RepairRule rule{RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::treatAsHeading}};

RepairSite site(std::int64_t slide, std::int64_t count) {
    return {PresentationLocation::wholePart(PresentationPartKind::slide, slide), count};
}

TEST(RepairEffect, TotalSumsTheSites) {
    EXPECT_EQ((RepairEffect{rule, {}}).total(), 0);
    EXPECT_EQ((RepairEffect{rule, {site(1, 2), site(2, 1), site(5, 4)}}).total(), 7);
}

TEST(ThemeSlotChange, SlotsCompareByCaseAndPayload) {
    EXPECT_NE(Slot::font(ThemeFontRole::major, FontScript::japanese), Slot::supplemental(ThemeFontRole::major, "Jpan"));
    EXPECT_EQ(Slot::color(ThemeColorSlot::accent1), Slot::color(ThemeColorSlot::accent1));
    EXPECT_NE(Slot::color(ThemeColorSlot::accent1), Slot::color(ThemeColorSlot::accent2));
    EXPECT_NE(Slot::supplemental(ThemeFontRole::major, "Jpan"), Slot::supplemental(ThemeFontRole::minor, "Jpan"));
    EXPECT_NE(Slot::supplemental(ThemeFontRole::major, "Jpan"), Slot::supplemental(ThemeFontRole::major, "jpan"));
    const Slot latin = Slot::font(ThemeFontRole::minor, FontScript::latin);
    EXPECT_NE((ThemeSlotChange{latin, "Calibri", "Aptos"}), (ThemeSlotChange{latin, "Arial", "Aptos"}));
}

TEST(ThemeSlotChange, ColorTexts) {
    const struct {
        ThemeColor color;
        const char* text;
    } cases[] = {
        {ThemeColor::rgb({31, 78, 121}), "1F4E79"},
        {ThemeColor::rgb({0, 0, 0}), "000000"},
        {ThemeColor::system(Themes::SystemThemeColor("windowText"), Themes::SRGBColor{0, 0, 0}), "windowText (000000)"},
        {ThemeColor::system(Themes::SystemThemeColor("window"), Themes::SRGBColor{0xFF, 0xFF, 0xFE}),
         "window (FFFFFE)"},
        {ThemeColor::system(Themes::SystemThemeColor("window")), "window"},
    };
    for (const auto& test : cases) EXPECT_EQ(ThemeSlotChange::colorText(test.color), test.text);
    EXPECT_EQ(ThemeSlotChange::fontText(std::nullopt), "");
    EXPECT_EQ(ThemeSlotChange::fontText(Themes::FontName("Yu Gothic")), "Yu Gothic");
}

TEST(ThemeSlotChange, ColorSlotChangesListOnlyDifferingTexts) {
    const auto current = samples::colorScheme("c");
    EXPECT_TRUE(colorSlotChanges(current, samples::colorScheme("other id")).empty());
    const auto newAccent2 = samples::colorScheme("c", {0x44, 0x72, 0xC4}, ThemeColor::rgb({0xED, 0x7D, 0x31}));
    EXPECT_EQ(colorSlotChanges(current, newAccent2),
              (std::vector<ThemeSlotChange>{{Slot::color(ThemeColorSlot::accent2), "4472C4", "ED7D31"}}));
    // A system color whose fallback has the same digits is still another text.
    const auto systemAccent2 = samples::colorScheme(
        "c", {0x44, 0x72, 0xC4},
        ThemeColor::system(Themes::SystemThemeColor("window"), Themes::SRGBColor{0x44, 0x72, 0xC4}));
    EXPECT_EQ(colorSlotChanges(current, systemAccent2),
              (std::vector<ThemeSlotChange>{{Slot::color(ThemeColorSlot::accent2), "4472C4", "window (4472C4)"}}));
    const auto allChanged = colorSlotChanges(current, samples::colorScheme("c", {1, 2, 3}));
    ASSERT_EQ(allChanged.size(), 12u);
    EXPECT_EQ(allChanged.front().slot, Slot::color(ThemeColorSlot::dark1));
    EXPECT_EQ(allChanged.back().slot, Slot::color(ThemeColorSlot::followedHyperlink));
}

TEST(ThemeSlotChange, FontSlotChangesInRoleThenScriptOrder) {
    Themes::ThemeFontScheme before = samples::fontScheme("f");
    Themes::ThemeFontScheme after = before;
    after.name = "Renamed";
    after.minor.supplemental.clear();  // supplemental entries are not theme-change slots
    EXPECT_TRUE(fontSlotChanges(before, after).empty());

    after.minor.eastAsian.reset();
    after.minor.latin = Themes::FontName("Aptos");
    after.major.complexScript = Themes::FontName("Arial");
    EXPECT_EQ(fontSlotChanges(before, after),
              (std::vector<ThemeSlotChange>{
                  {Slot::font(ThemeFontRole::major, FontScript::complexScript), "", "Arial"},
                  {Slot::font(ThemeFontRole::minor, FontScript::latin), "Calibri", "Aptos"},
                  {Slot::font(ThemeFontRole::minor, FontScript::eastAsian), "Yu Gothic", ""},
              }));
}

}  // namespace
}  // namespace PresentationModel
