#include <Themes/ThemeValidator.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeSamples.hpp"

namespace {

using namespace Themes;
using Issue = ThemeValidationIssue;

Issue emptyName() {
    return {Issue::EmptySchemeName{}, true};
}
Issue missingLatin(ThemeFontRole role) {
    return {Issue::MissingLatinFont{role}, true};
}
Issue suspicious(std::string typeface) {
    return {Issue::SuspiciousFontName{FontName(std::move(typeface))}, false};
}

ThemeFontSet latin(std::string face) {
    ThemeFontSet set;
    set.latin = FontName(std::move(face));
    return set;
}

TEST(ThemeValidator, FontSchemeTable) {
    struct Case {
        std::string what;
        ThemeFontScheme scheme;
        std::vector<Issue> expected;
    };
    const ThemeID id("f");
    ThemeFontSet everySlot = latin("Arial Black");
    everySlot.eastAsian = FontName("Yu Gothic Medium");
    everySlot.complexScript = FontName("Calibri");
    everySlot.supplemental = {{ScriptTag("Jpan"), FontName("Meiryo Bold")}, {ScriptTag("Hang"), FontName("Malgun")}};
    const std::vector<Case> cases = {
        {"blank name, no Latin faces",
         {id, "   ", {}, {}},
         {emptyName(), missingLatin(ThemeFontRole::major), missingLatin(ThemeFontRole::minor)}},
        {"tab-only name", {id, "\t", latin("A"), latin("A")}, {emptyName()}},
        {"no-break and ideographic spaces", {id, "\u00A0\u3000\u2009", latin("A"), latin("A")}, {emptyName()}},
        {"line-feed-only name", {id, "\n", latin("A"), latin("A")}, {}},
        {"line-separator-only name", {id, "\u2028", latin("A"), latin("A")}, {}},
        {"empty Latin faces", {id, "N", latin(""), latin("")}, {}},
        {"one warning per occurrence, major first",
         {id, "N", latin("Arial Black"), latin("Arial Black")},
         {suspicious("Arial Black"), suspicious("Arial Black")}},
        {"every slot of a set",
         {id, "N", everySlot, {}},
         {suspicious("Arial Black"), suspicious("Yu Gothic Medium"), suspicious("Meiryo Bold"),
          missingLatin(ThemeFontRole::minor)}},
        {"trailing space", {id, "N", latin("Arial Bold "), latin("   ")}, {suspicious("Arial Bold ")}},
        {"no-break space is not a separator", {id, "N", latin("Arial\u00A0Bold"), latin("Arial\tBold")}, {}},
    };
    for (const auto& [what, scheme, expected] : cases) {
        EXPECT_EQ(ThemeValidator::validate(scheme), expected) << what;
    }
}

TEST(ThemeValidator, WeightWords) {
    const std::vector<std::string> warned = {
        "Helvetica Neue LIGHT", "Segoe UI Semibold", "Arial ExtraBold", "Semi Bold", "Black", "Thin",
        "Font Heavy",           "X UltraLight",      "Blac\u212A"};
    const std::vector<std::string> clean = {"Arial Bold Italic", "Lightface", "Calibri", "Regular", "Bold-",
                                            "Semi-Bold",         "BOLDER",    "",        "Boldé"};
    for (const auto& typeface : warned) {
        EXPECT_EQ(ThemeValidator::validate(ThemeFontScheme{ThemeID("f"), "N", latin(typeface), latin("A")}),
                  std::vector<Issue>{suspicious(typeface)})
            << typeface;
    }
    for (const auto& typeface : clean) {
        EXPECT_TRUE(ThemeValidator::validate(ThemeFontScheme{ThemeID("f"), "N", latin(typeface), latin("A")}).empty())
            << typeface;
    }
}

TEST(ThemeValidator, ColorSchemeNameOnly) {
    auto scheme = ThemeSamples::officeColors();
    scheme.setName("");
    EXPECT_EQ(ThemeValidator::validate(scheme), std::vector<Issue>{emptyName()});
    scheme.setName("Office");
    EXPECT_TRUE(ThemeValidator::validate(scheme).empty());
}

TEST(ThemeValidationIssue, EqualityAndHashing) {
    EXPECT_NE(missingLatin(ThemeFontRole::major), missingLatin(ThemeFontRole::minor));
    EXPECT_NE(emptyName(), (Issue{Issue::EmptySchemeName{}, false}));
    EXPECT_EQ(suspicious("Caf\u00e9 Bold"), suspicious("Cafe\u0301 Bold"));
    EXPECT_EQ(std::hash<Issue>{}(suspicious("Caf\u00e9 Bold")), std::hash<Issue>{}(suspicious("Cafe\u0301 Bold")));
}

}  // namespace
