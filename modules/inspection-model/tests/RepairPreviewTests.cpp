#include <gtest/gtest.h>

#include <PresentationModel/RepairPreview.hpp>

namespace PresentationModel {
namespace {

using Themes::ThemeColorSlot;

const RepairRule leaveAloneRule{RepairRule::NormalizeFontsToTheme{AmbiguousRolePolicy::leaveAlone}};

RepairEffect effectWithCounts(std::vector<std::int64_t> counts) {
    RepairEffect effect{leaveAloneRule, {}};
    std::int64_t slide = 1;
    for (const auto count : counts) {
        effect.sites.push_back({PresentationLocation::wholePart(PresentationPartKind::slide, slide++), count});
    }
    return effect;
}

ThemeEffect themeEffectWithSlots(std::size_t slots) {
    ThemeEffect effect{1, {2}, {}};
    for (std::size_t i = 0; i < slots; ++i) {
        effect.slots.push_back({ThemeSlotChange::Slot::color(Themes::allThemeColorSlots[i]), "000000", "FFFFFF"});
    }
    return effect;
}

MasterRemovalEffect removal(std::int64_t master) {
    return {master,
            "Master " + std::to_string(master),
            {"ppt/slideMasters/slideMaster" + std::to_string(master) + ".xml"},
            std::nullopt,
            false};
}

MasterMergeEffect merge(std::int64_t source) {
    return {source, 1, "S", "T", {}, removal(source)};
}

const ExternalLink link{{"ppt/slides/slide1.xml", PresentationPartKind::slide, 1},
                        "rId2",
                        "https://a",
                        ExternalLink::Kind::hyperlink,
                        "r/hyperlink"};

TEST(RepairPreview, Totals) {
    RepairPreview preview{};
    EXPECT_EQ(preview.totalChanges(), 0);
    EXPECT_EQ(preview.totalThemeSlots(), 0);
    preview.effects = {effectWithCounts({3}), effectWithCounts({}), effectWithCounts({1, 3})};
    preview.themeEffects = {themeEffectWithSlots(2), themeEffectWithSlots(0), themeEffectWithSlots(5)};
    EXPECT_EQ(preview.totalChanges(), 7);
    EXPECT_EQ(preview.totalThemeSlots(), 7);
}

TEST(RepairPreview, RemovedMastersListsOutrightRemovalsThenMerges) {
    RepairPreview preview{};
    EXPECT_TRUE(preview.removedMasters().empty());
    preview.masterRemovalEffects = {removal(2), removal(5)};
    preview.masterMergeEffects = {merge(3), merge(4)};
    EXPECT_EQ(preview.removedMasters(), (std::vector{removal(2), removal(5), removal(3), removal(4)}));
}

TEST(RepairPreview, ChangesNothingCountsOnlyWhatTheSummaryCounts) {
    const struct {
        const char* name;
        void (*fill)(RepairPreview&);
        bool changesNothing;
    } cases[] = {
        {"empty", [](RepairPreview&) {}, true},
        {"effects without sites",
         [](RepairPreview& p) {
             p.effects = {effectWithCounts({}), effectWithCounts({})};
         },
         true},
        {"effects with zero counts",
         [](RepairPreview& p) {
             p.effects = {effectWithCounts({0, 0})};
         },
         true},
        {"theme effects without slots", [](RepairPreview& p) { p.themeEffects = {themeEffectWithSlots(0)}; }, true},
        {"only skips",
         [](RepairPreview& p) {
             p.normalizationSkips = {{NormalizationSkip::Reason::symbolSlot, std::nullopt, 3}};
         },
         true},
        {"only sites and exclusions",
         [](RepairPreview& p) {
             p.typographySites = std::vector{TypographySite{"ppt/slides/slide1.xml", 10, "Arial", "typeface"}};
             p.unclassifiedSites = p.typographySites;
             p.exclusions = {RepairExclusion::themeDefinition, RepairExclusion::chartStyleParts,
                             RepairExclusion::bulletFonts};
         },
         true},
        {"a changed value",
         [](RepairPreview& p) {
             p.effects = {effectWithCounts({0, 1})};
         },
         false},
        {"a changed slot", [](RepairPreview& p) { p.themeEffects = {themeEffectWithSlots(1)}; }, false},
        {"a link effect",
         [](RepairPreview& p) {
             p.linkEffects = {{link, "https://b"}};
         },
         false},
        {"a property effect",
         [](RepairPreview& p) {
             p.propertyEffects = {{DocumentProperties::Field::creator, "A", ""}};
         },
         false},
        {"a removal", [](RepairPreview& p) { p.masterRemovalEffects = {removal(2)}; }, false},
        {"a merge", [](RepairPreview& p) { p.masterMergeEffects = {merge(2)}; }, false},
        {"a revealed slide", [](RepairPreview& p) { p.revealedSlides = {3}; }, false},
    };
    for (const auto& test : cases) {
        RepairPreview preview{};
        test.fill(preview);
        EXPECT_EQ(preview.changesNothing(), test.changesNothing) << test.name;
    }
}

TEST(RepairPreview, AbsentSiteListsDifferFromEmptyOnes) {
    RepairPreview absent{};
    RepairPreview empty{};
    empty.typographySites = std::vector<TypographySite>{};
    EXPECT_NE(absent, empty);
    RepairPreview emptyUnclassified{};
    emptyUnclassified.unclassifiedSites = std::vector<TypographySite>{};
    EXPECT_NE(absent, emptyUnclassified);
    EXPECT_NE(empty, emptyUnclassified);
}

TEST(RepairReport, ComparesPreviewCopyFlagAndParts) {
    const RepairReport copy{{}, true, {}};
    EXPECT_TRUE(copy.preview.changesNothing());
    EXPECT_NE(copy, (RepairReport{{}, false, {}}));
    EXPECT_NE(copy, (RepairReport{{}, true, {PresentationLocation::wholePart(PresentationPartKind::slide, 1)}}));
}

}  // namespace
}  // namespace PresentationModel
