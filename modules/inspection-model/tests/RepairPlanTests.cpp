#include <gtest/gtest.h>

#include <PresentationModel/RepairPlan.hpp>

#include "Samples.hpp"

namespace PresentationModel {
namespace {

const TypographySite siteA{"ppt/slides/slide1.xml", 120, "Arial", "typeface"};
const TypographySite siteB{"ppt/slides/slide2.xml", 88, "en-US", "lang"};

RepairRule normalize() {
    return {RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::leaveAlone}};
}

TEST(RepairPlan, IsEmptyIgnoresExclusionsAndOverrides) {
    const struct {
        const char* name;
        RepairPlan plan;
        bool isEmpty;
    } cases[] = {
        {"seven empty lists", {}, true},
        {"only an excluded site", {.excludedTypographySites = std::set{siteA}}, true},
        {"only a role override",
         {.roleOverrides = std::map<TypographySite, TypographyRole>{{siteA, TypographyRole::body}}},
         true},
        {"one rule", {.rules = {normalize()}}, false},
        {"one theme change", {.themeChanges = {{1, std::nullopt, std::nullopt}}}, false},
        {"one link change", {.linkChanges = {{"ppt/slides/slide1.xml", "rId2", "https://b"}}}, false},
        {"one property change", {.propertyChanges = {{DocumentProperties::Field::title, ""}}}, false},
        {"one master removal", {.masterRemovals = {2}}, false},
        {"one merge", {.masterMerges = {{2, 1, {}}}}, false},
        {"one slide to reveal", {.slidesToReveal = {4}}, false},
    };
    for (const auto& test : cases) EXPECT_EQ(test.plan.isEmpty(), test.isEmpty) << test.name;
    EXPECT_FALSE(RepairPlan{}.excludedTypographySites.has_value());
    EXPECT_FALSE(RepairPlan{}.roleOverrides.has_value());
}

TEST(RepairPlan, EqualityKeepsAbsentApartFromEmptyAndComparesSetsAsSets) {
    const RepairPlan absent{};
    EXPECT_NE(absent, (RepairPlan{.excludedTypographySites = std::set<TypographySite>{}}));
    EXPECT_NE(absent, (RepairPlan{.roleOverrides = std::map<TypographySite, TypographyRole>{}}));
    // Both plans are empty, yet a plan that was previewed without exclusions is
    // not the plan that now excludes a site.
    const RepairPlan onlyExclusion{.excludedTypographySites = std::set{siteA}};
    EXPECT_TRUE(onlyExclusion.isEmpty());
    EXPECT_TRUE(absent.isEmpty());
    EXPECT_NE(onlyExclusion, absent);

    RepairPlan addedAB{.excludedTypographySites = std::set<TypographySite>{}};
    addedAB.excludedTypographySites->insert(siteA);
    addedAB.excludedTypographySites->insert(siteB);
    RepairPlan addedBA{.excludedTypographySites = std::set<TypographySite>{}};
    addedBA.excludedTypographySites->insert(siteB);
    addedBA.excludedTypographySites->insert(siteA);
    EXPECT_EQ(addedAB, addedBA);
    EXPECT_EQ(std::hash<RepairPlan>{}(addedAB), std::hash<RepairPlan>{}(addedBA));

    const RepairRule replace{RepairRule::ReplaceLanguage{Themes::LanguageTag("en-US"), Themes::LanguageTag("en-GB")}};
    EXPECT_NE((RepairPlan{.rules = {normalize(), replace}}), (RepairPlan{.rules = {replace, normalize()}}));
}

TEST(TypographySite, EveryFieldNamesThePlace) {
    const TypographySite others[] = {
        {"ppt/slides/slide1.xml", 121, "Arial", "typeface"},
        {"ppt/slides/slide1.xml", 120, "Arial Black", "typeface"},
        {"ppt/slides/slide1.xml", 120, "Arial", "lang"},
        {"ppt/slides/slide3.xml", 120, "Arial", "typeface"},
    };
    for (const auto& other : others) EXPECT_NE(other, siteA);
    EXPECT_EQ(siteA, (TypographySite{"ppt/slides/slide1.xml", 120, "Arial", "typeface"}));
}

TEST(ThemeChange, AbsentSchemesDifferFromPresentOnes) {
    const ThemeChange both{1, samples::fontScheme("f"), samples::colorScheme("c")};
    EXPECT_NE(both, (ThemeChange{1, samples::fontScheme("f"), std::nullopt}));
    EXPECT_NE(both, (ThemeChange{1, std::nullopt, samples::colorScheme("c")}));
    EXPECT_NE(both, (ThemeChange{2, samples::fontScheme("f"), samples::colorScheme("c")}));
    EXPECT_EQ(both, (ThemeChange{1, samples::fontScheme("f"), samples::colorScheme("c")}));
}

}  // namespace
}  // namespace PresentationModel
