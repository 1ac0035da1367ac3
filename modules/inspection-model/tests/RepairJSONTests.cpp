// The encoded form of the repair values: round trips and the shapes the
// general rules fix.
#include <gtest/gtest.h>

#include <Platform/JSON.hpp>

#include <PresentationModel/RepairPreview.hpp>

#include "RoundTrip.hpp"
#include "Samples.hpp"

namespace PresentationModel {
namespace {

using Slot = ThemeSlotChange::Slot;
using Themes::FontName;
using Themes::ThemeFontRole;

const TypographySite typographySite{"ppt/slides/slide1.xml", 120, "Caf\xC3\xA9", "typeface"};

MasterMergeEffect mergeEffect() {
    return {2,
            1,
            "Old",
            "Office Theme",
            {{3, 6, 1, "Title Slide", "Title Slide", LayoutMatch::layoutType},
             {5, 7, 2, "Layout 7", "Title and Content", LayoutMatch::fallback}},
            {2,
             "Old",
             {"ppt/slideLayouts/_rels/slideLayout6.xml.rels", "ppt/slideLayouts/slideLayout6.xml",
              "ppt/slideMasters/slideMaster2.xml"},
             "ppt/theme/theme1.xml",
             true}};
}

RepairPreview fullPreview() {
    RepairPreview preview{
        {{RepairRule{
              RepairRule::BulkLanguage{TypographyRole::body, TypographyScript::western, Themes::LanguageTag("en-GB")}},
          {{PresentationLocation::wholePart(PresentationPartKind::slide, 1), 4}}}},
        {{1,
          {2, 3},
          {{Slot::font(ThemeFontRole::minor, Themes::FontScript::latin), "Calibri", "Aptos"},
           {Slot::supplemental(ThemeFontRole::major, "Jpan"), "", "Yu Gothic"},
           {Slot::color(Themes::ThemeColorSlot::accent2), "ED7D31", "windowText (000000)"}}}},
        {{{{"", std::nullopt, std::nullopt}, "rId9", "file:///a.xlsx", ExternalLink::Kind::oleObject, "t/oleObject"},
          "file:///b.xlsx"}},
        {{DocumentProperties::Field::company, std::nullopt, ""}},
        {{4, "Unused", {"ppt/slideMasters/slideMaster4.xml"}, std::nullopt, false}},
        {mergeEffect()},
        {7},
        {{NormalizationSkip::Reason::ambiguousRole, FontName("Arial"), 3},
         {NormalizationSkip::Reason::partHasNoTheme, std::nullopt, 1}},
        std::nullopt,
        std::nullopt,
        {RepairExclusion::themeDefinition, RepairExclusion::chartStyleParts, RepairExclusion::bulletFonts},
        std::map<TypographySite, TypographySitePlace>{
            {typographySite, {PresentationLocation::wholePart(PresentationPartKind::slide, 2), "Title 1"}}}};
    preview.typographySites = std::vector{typographySite};
    return preview;
}

TEST(RepairJSON, RoundTrips) {
    expectRoundTrip(MasterOutline{1,
                                  "Brand",
                                  "Office Theme",
                                  true,
                                  true,
                                  {{1, "Title Slide", "title", {1, 3}}, {2, std::nullopt, std::nullopt, {}}},
                                  "ppt/slideLayouts/slideLayout1.xml"});
    expectRoundTrip(MasterMerge{2, 1, {{4, 9}, {6, 9}}});
    expectRoundTrip(mergeEffect());
    expectRoundTrip(NormalizationSkip{NormalizationSkip::Reason::alreadyBeingReplaced, FontName("Arial"), 2});
    expectRoundTrip(RepairRule{RepairRule::ReplaceFont{FontName("Arial"),
                                                       FontDestination::named(FontName("Aptos")),
                                                       {Themes::FontScript::latin, Themes::FontScript::symbol}}});
    expectRoundTrip(ThemeChange{1, samples::fontScheme("ppt/theme/theme1.xml#fonts"), std::nullopt});
    expectRoundTrip(ThemeChange{2, std::nullopt, samples::colorScheme("ppt/theme/theme2.xml#colors")});

    RepairPlan plan{
        .rules = {RepairRule{RepairRule::BulkFont{TypographyRole::heading, TypographyScript::western,
                                                  FontDestination::named(FontName("Arial")),
                                                  FontDestination::theme(ThemeFontRole::major)}},
                  RepairRule{RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::treatAsBody}}},
        .themeChanges = {{1, samples::fontScheme("f"), samples::colorScheme("c")}},
        .linkChanges = {{"ppt/slides/slide2.xml", "rId7", "https://example.com/new"}},
        .propertyChanges = {{DocumentProperties::Field::creator, ""}, {DocumentProperties::Field::title, "Plan"}},
        .masterRemovals = {3},
        .masterMerges = {{2, 1, {{5, 8}}}},
        .slidesToReveal = {4, 6}};
    expectRoundTrip(plan);
    plan.excludedTypographySites =
        std::set{typographySite, TypographySite{"ppt/slides/slide2.xml", 9, "en-US", "lang"}};
    plan.roleOverrides = std::map<TypographySite, TypographyRole>{{typographySite, TypographyRole::heading}};
    expectRoundTrip(plan);
    plan.excludedTypographySites = std::set<TypographySite>{};
    expectRoundTrip(plan);

    expectRoundTrip(RepairPreview{});
    expectRoundTrip(fullPreview());
    RepairPreview withEmptySites = fullPreview();
    withEmptySites.unclassifiedSites = std::vector<TypographySite>{};
    expectRoundTrip(withEmptySites);
    expectRoundTrip(
        RepairReport{fullPreview(), false, {PresentationLocation::wholePart(PresentationPartKind::chart, 2)}});
}

TEST(RepairJSON, EncodedShapes) {
    const struct {
        const char* name;
        JSONValue encoded;
        const char* expected;
    } cases[] = {
        {"font slot", encodeJSON(Slot::font(ThemeFontRole::major, Themes::FontScript::eastAsian)),
         R"({"font":{"role":{"major":{}},"script":{"eastAsian":{}}}})"},
        {"supplemental slot", encodeJSON(Slot::supplemental(ThemeFontRole::minor, "Jpan")),
         R"({"supplemental":{"_0":{"minor":{}},"_1":"Jpan"}})"},
        {"color slot", encodeJSON(Slot::color(Themes::ThemeColorSlot::followedHyperlink)),
         R"({"color":{"_0":"followedHyperlink"}})"},
        {"absent optionals of a plan are left out", encodeJSON(RepairPlan{.slidesToReveal = {2}}),
         R"({"linkChanges":[],"masterMerges":[],"masterRemovals":[],"propertyChanges":[],"rules":[],)"
         R"("slidesToReveal":[2],"themeChanges":[]})"},
        {"role overrides alternate site and role",
         encodeJSON(RepairPlan{
             .roleOverrides =
                 std::map<TypographySite, TypographyRole>{{{"p.xml", 5, "Arial", "typeface"}, TypographyRole::other}}}),
         R"({"linkChanges":[],"masterMerges":[],"masterRemovals":[],"propertyChanges":[],)"
         R"("roleOverrides":[{"attribute":"typeface","offset":5,"original":"Arial","part":"p.xml"},"other"],)"
         R"("rules":[],"slidesToReveal":[],"themeChanges":[]})"},
        {"exclusions as raw texts", encodeJSON(RepairExclusion::chartStyleParts), R"("chartStyleParts")"},
    };
    for (const auto& test : cases) EXPECT_EQ(test.encoded.dump(), test.expected) << test.name;

    EXPECT_THROW(decodeJSON<Slot>(Platform::JSON::parse(R"({"font":{"role":{"major":{}},"script":{"latin":{}}},)"
                                                        R"("color":{"_0":"accent1"}})")),
                 Platform::JSON::DecodingError);
    EXPECT_THROW(decodeJSON<RepairPlan>(Platform::JSON::parse(R"({"rules":[]})")), Platform::JSON::DecodingError);
}

}  // namespace
}  // namespace PresentationModel
