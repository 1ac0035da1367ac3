// From drafts to a plan: which drafts reach it, in which order, and which
// drafts conflict.
#include <gtest/gtest.h>

#include <functional>

#include "RepairDraftSamples.hpp"

namespace {

using namespace RepairSamples;
using namespace PresentationModel;
using Themes::FontName;
using Themes::FontScript;
using Themes::LanguageTag;
using Themes::ThemeFontRole;
using Field = DocumentProperties::Field;
using Texts = std::set<CanonicalText>;

TEST(RepairPlanBuilding, NoDraftsGiveAnEmptyPlanWithoutConflicts) {
    RepairModel model;
    EXPECT_EQ(model.buildPlan(), RepairPlan{});
    EXPECT_TRUE(model.buildPlan().isEmpty());
    EXPECT_TRUE(model.conflicts().empty());

    // Excluded sites and role overrides travel with the plan but change nothing by themselves.
    const TypographySite site{"ppt/slides/slide1.xml", 120, "Arial", "typeface"};
    model.setExcludedTypographySites({site});
    model.setRoleOverrides({{site, TypographyRole::heading}});
    const RepairPlan plan = model.buildPlan();
    EXPECT_EQ(plan.excludedTypographySites, std::set{site});
    EXPECT_EQ(plan.roleOverrides, (std::map<TypographySite, TypographyRole>{{site, TypographyRole::heading}}));
    EXPECT_TRUE(plan.isEmpty());
}

TEST(RepairPlanBuilding, RulesComeBulkThenFontThenLanguageThenNormalization) {
    RepairModel model;
    model.setNormalizeFonts(true);
    model.setAmbiguousPolicy(AmbiguousRolePolicy::treatAsHeading);
    model.setLanguageRules({languageRule("ja-JP", " en-US\t")});
    model.setFontRules({fontRule("Arial", "\u3000Meiryo ", FontRuleScope::eastAsian)});
    model.setTypography(
        {.fonts = {{{TypographyRole::body, TypographyScript::western}, FontDestination::theme(ThemeFontRole::minor)}}},
        nullptr);
    const std::vector<RepairRule> expected = {
        {RepairRule::BulkFont{TypographyRole::body, TypographyScript::western, std::nullopt,
                              FontDestination::theme(ThemeFontRole::minor)}},
        {RepairRule::ReplaceFont{
            FontName("Arial"), FontDestination::named(FontName("Meiryo")), {FontScript::eastAsian}}},
        {RepairRule::ReplaceLanguage{LanguageTag("ja-JP"), LanguageTag("en-US")}},
        {RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::treatAsHeading}},
    };
    EXPECT_EQ(model.buildPlan().rules, expected);
}

// A bulk mapping and an individual rule that reach the same place are no conflict: both reach the
// plan, the bulk rule first, and the bulk rule keeps the places they share.
TEST(RepairPlanBuilding, ABulkMappingAndAnIndividualRuleOnOnePlaceBothReachThePlanBulkFirst) {
    const FontDestination inter = FontDestination::named(FontName("Inter"));
    const TypographyCell westernBody{TypographyRole::body, TypographyScript::western};
    const TypographyCell japaneseBody{TypographyRole::body, TypographyScript::japanese};
    const struct {
        const char* name;
        TypographyDraft bulk;
        std::function<void(RepairModel&)> individual;
        std::vector<RepairRule> rules;
    } cases[] = {
        {"fonts",
         {.fonts = {{westernBody, inter}}, .source = FontDestination::named(FontName("Arial"))},
         [](RepairModel& model) { model.setFontRules({fontRule("Arial", "Georgia")}); },
         {{RepairRule::BulkFont{TypographyRole::body, TypographyScript::western,
                                FontDestination::named(FontName("Arial")), inter}},
          {RepairRule::ReplaceFont{FontName("Arial"), FontDestination::named(FontName("Georgia")),
                                   Themes::fontScriptPhysicalSlots()}}}},
        {"languages",
         {.languages = {{japaneseBody, LanguageTag("en-US")}}},
         [](RepairModel& model) { model.setLanguageRules({languageRule("ja-JP", "de-DE")}); },
         {{RepairRule::BulkLanguage{TypographyRole::body, TypographyScript::japanese, LanguageTag("en-US")}},
          {RepairRule::ReplaceLanguage{LanguageTag("ja-JP"), LanguageTag("de-DE")}}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RepairModel model;
        test.individual(model);
        model.setTypography(test.bulk, nullptr);
        EXPECT_EQ(model.buildPlan().rules, test.rules);
        EXPECT_TRUE(model.conflicts().empty());
    }
}

TEST(RepairPlanBuilding, FontRulesThatChangeNothingAreLeftOut) {
    const struct {
        const char* name;
        FontRuleDraft draft;
        std::optional<RepairRule> rule;
    } cases[] = {
        {"theme role ignores the typed text", fontRule("Arial", "", FontRuleScope::all, ThemeFontRole::major),
         RepairRule{RepairRule::ReplaceFont{
             FontName("Arial"),
             FontDestination::theme(ThemeFontRole::major),
             {FontScript::latin, FontScript::eastAsian, FontScript::complexScript, FontScript::symbol}}}},
        {"blank", fontRule("Arial", " \t\u00A0"), std::nullopt},
        {"same font, spaced", fontRule("Arial", "\u3000Arial  "), std::nullopt},
        {"same font, decomposed", fontRule("Caf\u00E9 Sans", "Cafe\u0301 Sans"), std::nullopt},
        {"other case", fontRule("Arial", "arial", FontRuleScope::latin),
         RepairRule{RepairRule::ReplaceFont{
             FontName("Arial"), FontDestination::named(FontName("arial")), {FontScript::latin}}}},
        {"line breaks stay", fontRule("Arial", "Meiryo\n"),
         RepairRule{RepairRule::ReplaceFont{FontName("Arial"), FontDestination::named(FontName("Meiryo\n")),
                                            Themes::fontScriptPhysicalSlots()}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RepairModel model;
        model.setFontRules({test.draft, test.draft});
        const auto rules = model.buildPlan().rules;
        if (test.rule) {
            EXPECT_EQ(rules, (std::vector{*test.rule, *test.rule}));
            EXPECT_EQ(model.conflicts(), Texts{test.draft.from.rawValue});
        } else {
            EXPECT_TRUE(rules.empty());
            EXPECT_TRUE(model.conflicts().empty());
        }
    }
}

TEST(RepairPlanBuilding, LinkChangesKeepDraftOrderAndDropUnchangedTargets) {
    RepairModel model;
    const auto chart = link("ppt/slides/slide2.xml", "rId3", "file:///Budget.xlsx");
    const auto site = link("ppt/slides/slide1.xml", "rId7", "https://example.com/");
    model.setLinkDrafts({linkChange(chart, " file:///Budget 2027.xlsx "), linkChange(site, "https://example.com/\t"),
                         linkChange(site, " ")});
    EXPECT_EQ(model.buildPlan().linkChanges,
              (std::vector<LinkChange>{{"ppt/slides/slide2.xml", "rId3", "file:///Budget 2027.xlsx"}}));
}

TEST(RepairPlanBuilding, ThemesPropertiesMastersAndSlidesInTheirFixedOrders) {
    RepairModel model;
    model.setThemeDrafts({themeChange(2, "Brand"), themeChange(1, "Aurora")});
    model.setPropertyEdits({{Field::title, " Q3 "}, {Field::company, "Tavolin"}, {Field::creator, ""}});
    model.setMasterRemovals({removal(3), removal(1), removal(3)});
    model.setMasterMerges({merge(4, 1), merge(2, 1), merge(4, 2)});
    model.setSlidesToReveal({9, 2, 5});
    const RepairPlan plan = model.buildPlan();

    ASSERT_EQ(plan.themeChanges.size(), 2u);
    EXPECT_EQ(plan.themeChanges[0], (ThemeChange{2, model.themeDrafts()[0].fonts, model.themeDrafts()[0].colors}));
    EXPECT_EQ(plan.themeChanges[1].masterIndex, 1);
    // Untrimmed, and an empty text clears the property.
    EXPECT_EQ(plan.propertyChanges, (std::vector<DocumentPropertyChange>{
                                        {Field::company, "Tavolin"}, {Field::creator, ""}, {Field::title, " Q3 "}}));
    EXPECT_EQ(plan.masterRemovals, (std::vector<std::int64_t>{1, 3, 3}));
    EXPECT_EQ(plan.masterMerges, (std::vector<MasterMerge>{{2, 1, {}}, {4, 1, {}}, {4, 2, {}}}));
    EXPECT_EQ(plan.slidesToReveal, (std::vector<std::int64_t>{2, 5, 9}));
    EXPECT_EQ(model.buildPlan(), plan);
}

TEST(RepairPlanBuilding, EveryPropertyFieldSortsByItsStoredName) {
    RepairModel model;
    std::map<Field, CanonicalText> edits;
    for (const auto field : allCases<Field>()) edits[field] = "x";
    model.setPropertyEdits(edits);
    std::vector<std::string> order;
    for (const auto& change : model.buildPlan().propertyChanges) order.emplace_back(toString(change.field));
    EXPECT_EQ(order, (std::vector<std::string>{"category", "comments", "company", "creator", "keywords",
                                               "lastModifiedBy", "manager", "revision", "subject", "title"}));
}

TEST(RepairPlanConflicts, ConflictTexts) {
    const auto chart = link("ppt/slides/slide2.xml", "rId3", "a.xlsx");
    const auto sameIdElsewhere = link("ppt/slides/slide5.xml", "rId3", "a.xlsx");
    const struct {
        const char* name;
        std::function<void(RepairModel&)> drafts;
        Texts conflicts;
    } cases[] = {
        {"all meets latin",
         [](auto& m) {
             m.setFontRules({fontRule("Arial", "Meiryo"), fontRule("Arial", "Aptos", FontRuleScope::latin)});
         },
         {"Arial"}},
        {"latin and east asian do not meet",
         [](auto& m) {
             m.setFontRules({fontRule("Arial", "Aptos", FontRuleScope::latin),
                             fontRule("Arial", "Meiryo", FontRuleScope::eastAsian)});
         },
         {}},
        {"same font written two ways",
         [](auto& m) {
             m.setFontRules({fontRule("Caf\u00E9", "A"), fontRule("Cafe\u0301", "B")});
         },
         {"Caf\u00E9"}},
        {"a language rule to itself still counts",
         [](auto& m) {
             m.setLanguageRules({languageRule("ja-JP", "en-US"), languageRule("ja-JP", " ja-JP ")});
         },
         {"ja-JP"}},
        {"a blank language rule does not",
         [](auto& m) {
             m.setLanguageRules({languageRule("ja-JP", "en-US"), languageRule("ja-JP", "\u3000")});
         },
         {}},
        {"one link twice",
         [&](auto& m) {
             m.setLinkDrafts({linkChange(chart, "b.xlsx"), linkChange(chart, "a.xlsx")});
         },
         {"rId3"}},
        {"one relationship id in two parts",
         [&](auto& m) {
             m.setLinkDrafts({linkChange(chart, "b.xlsx"), linkChange(sameIdElsewhere, "b.xlsx")});
         },
         {}},
        {"two themes for one master",
         [](auto& m) {
             m.setThemeDrafts({themeChange(2, "A"), themeChange(2, "B"), themeChange(2, "C")});
         },
         {"Master 2"}},
        {"a theme for a removed master",
         [](auto& m) {
             m.setThemeDrafts({themeChange(2, "A")});
             m.setMasterRemovals({removal(2)});
         },
         {"Master 2"}},
        {"a theme for a merged-away master",
         [](auto& m) {
             m.setThemeDrafts({themeChange(2, "A")});
             m.setMasterMerges({merge(2, 1)});
         },
         {"Master 2"}},
        {"removed and merged",
         [](auto& m) {
             m.setMasterRemovals({removal(2)});
             m.setMasterMerges({merge(2, 1)});
         },
         {"Master 2"}},
        {"merged into a removed master",
         [](auto& m) {
             m.setMasterRemovals({removal(3)});
             m.setMasterMerges({merge(2, 3)});
         },
         {"Master 3"}},
        {"merged into itself", [](auto& m) { m.setMasterMerges({merge(2, 2)}); }, {"Master 2"}},
        {"removed twice, merged twice: no conflict",
         [](auto& m) {
             m.setMasterRemovals({removal(2), removal(2)});
             m.setMasterMerges({merge(3, 1), merge(3, 4)});
         },
         {}},
        {"kinds never meet",
         [](auto& m) {
             m.setFontRules({fontRule("rId3", "A")});
             m.setLanguageRules({languageRule("rId3", "en")});
             m.setLinkDrafts({linkChange(link("", "rId3", "a"), "b")});
         },
         {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RepairModel model;
        test.drafts(model);
        EXPECT_EQ(model.conflicts(), test.conflicts);
    }
}

TEST(RepairPlanConflicts, ConflictingDraftsAllReachThePlan) {
    RepairModel model;
    model.setLanguageRules({languageRule("ja-JP", "en-US"), languageRule("ja-JP", "ja-JP")});
    model.setThemeDrafts({themeChange(2, "A"), themeChange(2, "B")});
    const RepairPlan plan = model.buildPlan();
    EXPECT_EQ(plan.rules,
              (std::vector<RepairRule>{{RepairRule::ReplaceLanguage{LanguageTag("ja-JP"), LanguageTag("en-US")}}}));
    EXPECT_EQ(plan.themeChanges.size(), 2u);
    EXPECT_EQ(model.conflicts(), (Texts{"ja-JP", "Master 2"}));
}

}  // namespace
