/*
 * Turns repair plans that remove or merge slide masters into part changes and checks both the
 * changes and the refusals. A RepairPlan goes through masterPatches, which leaves the document as
 * it is and returns patches by part path, the set of parts to drop, and one effect for each master
 * that leaves. The tests apply those patches to the original bytes to see the text a written copy
 * would hold. A merge first points the source's slides at layouts of the target and then removes
 * the source like an unused master, so the same reference checks guard both.
 */
#include "AdapterTestHelpers.hpp"

#include <OOXMLCore/XMLPatcher.hpp>
#include "MasterRemovals.hpp"
#include <PPTXAdapter/MasterProjection.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <gtest/gtest.h>

using namespace AdapterTests;
using PPTXAdapter::MasterChanges;
using PPTXAdapter::PresentationDocument;
using PresentationModel::LayoutMatch;
using PresentationModel::MasterMerge;
using PresentationModel::RepairPlan;
using PresentationModel::SlideLayoutMove;
using PresentationTestSupport::LayoutSpec;
using PresentationTestSupport::MasterSpec;

namespace {

// The part as the written copy would hold it: the step's patches applied.
std::string patched(const PresentationDocument& document, const MasterChanges& changes, const std::string& path) {
    // The bytes come from the unchanged document, since the changes are only a description until
    // they are applied here. A part without patches is returned as it stands, which lets a test
    // look at any part without knowing whether the plan touched it. The removals are not
    // consulted.
    const Bytes bytes = document.readPart(path);
    const auto found = changes.patches.find(path);
    if (found == changes.patches.end()) return textOf(bytes);
    return textOf(OOXMLCore::XMLPatcher::apply(found->second, bytes, path));
}

// Gives a plan with nothing but removals, so that a refusal or effect can come only from them.
// Masters are named by their number, counted from 1.
RepairPlan removing(std::vector<std::int64_t> masters) {
    RepairPlan plan;
    plan.masterRemovals = std::move(masters);
    return plan;
}

// Each merge is written as source master, target master and a list of chosen destinations, each a
// pair of slide number and target layout number. An empty list leaves every move to the automatic
// matching.
RepairPlan merging(std::vector<MasterMerge> merges) {
    RepairPlan plan;
    plan.masterMerges = std::move(merges);
    return plan;
}

// The theme name matters because a master without a name of its own is shown by it, as the removal
// effect below expects.
MasterSpec masterWith(std::vector<LayoutSpec> layouts, std::string themeName = "Other Theme") {
    MasterSpec master;
    master.layouts = std::move(layouts);
    master.theme.name = std::move(themeName);
    return master;
}

// Master 1 (layouts 1, 2) carries the slides; master 2 (layouts 3, 4) is unused.
PresentationBuilder twoMasters() {
    // The builder starts with one master that has two layouts, so the layouts added here become 3
    // and 4 and the theme becomes theme2.xml.
    PresentationBuilder deck;
    deck.masters.push_back(masterWith({{"Title Slide", "title", {}}, {"Section", "secHead", {}}}));
    deck.slides = {{.layout = 1}, {.layout = 2}};
    return deck;
}

}  // namespace

TEST(MasterRemoval, UnusedMasterLeavesWithLayoutsThemeAndEntries) {
    PresentationBuilder deck = twoMasters();
    // Being marked as preserved does not block the removal; it is only reported in the effect.
    deck.masters[1].preserve = "1";
    const auto document = openDeck(deck);
    const MasterChanges changes = masterPatches(document, removing({2}));

    // Seven parts go: two layouts and the master, each with its relationships part, and the theme.
    // The list is in byte order, where "_rels" sorts before "slide", because it is also compared
    // with the effect's parts element by element.
    const std::vector<std::string> removed = {
        "ppt/slideLayouts/_rels/slideLayout3.xml.rels",
        "ppt/slideLayouts/_rels/slideLayout4.xml.rels",
        "ppt/slideLayouts/slideLayout3.xml",
        "ppt/slideLayouts/slideLayout4.xml",
        "ppt/slideMasters/_rels/slideMaster2.xml.rels",
        "ppt/slideMasters/slideMaster2.xml",
        "ppt/theme/theme2.xml",
    };
    EXPECT_EQ(changes.removals, std::set<std::string>(removed.begin(), removed.end()));
    ASSERT_EQ(changes.removalEffects.size(), 1u);
    const auto& effect = changes.removalEffects[0];
    EXPECT_EQ(effect.masterIndex, 2);
    // The master has no name, so the effect shows the theme's name.
    EXPECT_EQ(effect.displayName.str(), "Other Theme");
    EXPECT_EQ(std::vector<std::string>(effect.removedParts.begin(), effect.removedParts.end()), removed);
    EXPECT_EQ(effect.keptThemePath, std::nullopt);
    EXPECT_TRUE(effect.wasPreserved);
    EXPECT_TRUE(changes.mergeEffects.empty());

    // Exactly the leaving master's list entry, relationship and the removed parts' overrides go.
    const std::string presentation = patched(document, changes, "ppt/presentation.xml");
    // Masters take the first relationship ids of the presentation, so rId2 is the leaving master
    // and rId1 the one that stays.
    EXPECT_EQ(presentation.find("r:id=\"rId2\""), std::string::npos);
    EXPECT_NE(presentation.find("r:id=\"rId1\""), std::string::npos);
    const std::string rels = patched(document, changes, "ppt/_rels/presentation.xml.rels");
    EXPECT_EQ(rels.find("slideMaster2.xml"), std::string::npos);
    EXPECT_NE(rels.find("slideMaster1.xml"), std::string::npos);
    // An override left behind for a removed part would declare the type of a part that no longer
    // exists, so the content types must lose exactly the removed ones.
    const std::string types = patched(document, changes, "[Content_Types].xml");
    for (const char* gone : {"/ppt/slideMasters/slideMaster2.xml", "/ppt/slideLayouts/slideLayout3.xml",
                             "/ppt/slideLayouts/slideLayout4.xml", "/ppt/theme/theme2.xml"})
        EXPECT_EQ(types.find(gone), std::string::npos) << gone;
    // The default entry for the xml extension serves the whole package and must outlive the
    // removed parts.
    for (const char* kept : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideLayouts/slideLayout2.xml",
                             "/ppt/theme/theme1.xml", "Extension=\"xml\""})
        EXPECT_NE(types.find(kept), std::string::npos) << kept;
}

TEST(MasterRemoval, ThemeStillInUseStays) {
    PresentationBuilder deck = twoMasters();
    // Master 2 now uses theme1.xml, which master 1 still needs after the removal.
    deck.masters[1].sharesThemeOf = 0;
    const auto document = openDeck(deck);
    const MasterChanges changes = masterPatches(document, removing({2}));
    ASSERT_EQ(changes.removalEffects.size(), 1u);
    // The effect names the theme that was held back, so a caller can tell a kept theme from a
    // removed one. Elsewhere the field is empty because the theme went too.
    EXPECT_EQ(changes.removalEffects[0].keptThemePath, "ppt/theme/theme1.xml");
    EXPECT_EQ(changes.removals.count("ppt/theme/theme1.xml"), 0u);
    EXPECT_FALSE(changes.removalEffects[0].wasPreserved);
}

// A theme that only leaving masters use goes once, with the first of them in leaving order:
// merge sources come before plain removals.
TEST(MasterRemoval, SharedThemeOfLeavingMastersGoesWithTheFirst) {
    PresentationBuilder deck = twoMasters();
    deck.masters.push_back(masterWith({{"Title Slide", "title", {}}}));
    // Index 1 is master 2, so masters 2 and 3 both use theme2.xml, and both leave under the plan
    // below.
    deck.masters[2].sharesThemeOf = 1;
    deck.slides.push_back({.layout = 5});
    // Slide 3 sits on master 3, so that master can leave only by a merge, while master 2 has no
    // slides and can simply be removed.
    RepairPlan plan = merging({{3, 1, {}}});
    plan.masterRemovals = {2};
    const MasterChanges changes = masterPatches(openDeck(deck), plan);

    ASSERT_EQ(changes.mergeEffects.size(), 1u);
    ASSERT_EQ(changes.removalEffects.size(), 1u);
    const auto& merged = changes.mergeEffects[0].removal;
    const auto& removed = changes.removalEffects[0];
    EXPECT_EQ(merged.masterIndex, 3);
    // Master 3 is handled first although its number is higher, so the theme is listed in its
    // effect.
    EXPECT_NE(std::find(merged.removedParts.begin(), merged.removedParts.end(), "ppt/theme/theme2.xml"),
              merged.removedParts.end());
    EXPECT_EQ(removed.masterIndex, 2);
    EXPECT_EQ(std::find(removed.removedParts.begin(), removed.removedParts.end(), "ppt/theme/theme2.xml"),
              removed.removedParts.end());
    // Neither effect reports a kept theme: the part does go, even though only one of the two lists
    // it.
    EXPECT_EQ(merged.keptThemePath, std::nullopt);
    EXPECT_EQ(removed.keptThemePath, std::nullopt);
    EXPECT_EQ(changes.removals.count("ppt/theme/theme2.xml"), 1u);
}

TEST(MasterRemoval, EmptyPlanReadsNothing) {
    PresentationBuilder deck = twoMasters();
    deck.overrides["ppt/presentation.xml"] = "<p:presentation";  // damaged, but never read
    // If the presentation part were parsed, the unclosed tag would make this throw. A plan without
    // changes must therefore return before any part is looked at.
    EXPECT_EQ(masterPatches(openDeck(deck), RepairPlan{}), MasterChanges{});
}

TEST(MasterRemoval, RefusedPlans) {
    struct Case {
        const char* what;
        RepairPlan plan;
        PresentationThemeError error;
    };
    // Master 4 has no slides, so its removal alone would pass. Only the theme change for the same
    // master makes this plan fail.
    RepairPlan themeOfLeaving = removing({4});
    themeOfLeaving.themeChanges.push_back({4, std::nullopt, std::nullopt});
    // The same master is named in both lists. Duplicates are looked for across removals and merges
    // together, not just within one of them.
    RepairPlan removedAndMerged = removing({2});
    removedAndMerged.masterMerges = {{2, 1, {}}};
    // Errors are compared whole, text included, so "1 slide" and "2 slides" also pin the singular
    // and plural forms. Apart from the first case, these are failed validations of the plan, while
    // an unknown master is reported as an invalid package.
    const Case cases[] = {
        {"unknown master", removing({5}),
         PresentationThemeError::invalidPackage("no slide master 5 in this presentation")},
        {"used by one slide", removing({2}),
         PresentationThemeError::validationFailed("Master 2 is still used by 1 slide, so it cannot be removed. "
                                                  "Merge it into another master first.")},
        {"used by two slides", removing({3}),
         PresentationThemeError::validationFailed("Master 3 is still used by 2 slides, so it cannot be removed. "
                                                  "Merge it into another master first.")},
        {"every master", removing({1, 2, 3, 4}),
         PresentationThemeError::validationFailed(
             "A presentation needs at least one slide master, so they cannot all be removed.")},
        {"named twice", removing({4, 4}),
         PresentationThemeError::validationFailed("Master 4 is named twice — remove it once.")},
        {"removed and merged", removedAndMerged,
         PresentationThemeError::validationFailed("Master 2 is named twice — remove it once.")},
        {"theme of a leaving master", themeOfLeaving,
         PresentationThemeError::validationFailed("Master 4 is being removed, so its theme cannot also be changed.")},
        {"into itself", merging({{2, 2, {}}}),
         PresentationThemeError::validationFailed("Master 2 cannot be merged into itself.")},
        {"target without layouts", merging({{2, 4, {}}}),
         PresentationThemeError::validationFailed("Master 4 has no layouts, so nothing can be moved onto it.")},
        {"onto a leaving master", merging({{3, 2, {}}, {2, 1, {}}}),
         PresentationThemeError::validationFailed("Master 2 is being removed, so slides cannot be moved onto it.")},
        {"merged twice", merging({{2, 1, {}}, {2, 3, {}}}),
         PresentationThemeError::validationFailed("Master 2 is named twice — merge it once.")},
        {"mapped slide elsewhere", merging({{2, 1, {{1, 1}}}}),
         PresentationThemeError::validationFailed("Slide 1 is not on Master 2, so it is not part of this merge.")},
        {"mapped layout elsewhere", merging({{2, 1, {{2, 3}}}}),
         PresentationThemeError::validationFailed("Layout 3 does not belong to Master 1.")},
        // Slide 2 lands on master 3, which leaves too; the count is of master 3's own slides there.
        {"chain leaves slides behind", merging({{2, 3, {}}, {3, 1, {}}}),
         PresentationThemeError::validationFailed("Master 3 is still used by 1 slide, so it cannot be removed. "
                                                  "Merge it into another master first.")},
    };
    // Masters: 1 (layout 1, slide 1), 2 (layout 2, slide 2), 3 (layouts 3, 4, slides 3 and 4), 4 (no layouts).
    PresentationBuilder deck;
    // Layout numbers follow from the order of the masters: one layout, one layout, two layouts,
    // none. Adding a layout to an earlier master would shift the later numbers and with them the
    // slides and the mapped layouts in the cases.
    deck.masters[0].layouts = {{"Title Slide", "title", {}}};
    deck.masters.push_back(masterWith({{"Title Slide", "title", {}}}));
    deck.masters.push_back(masterWith({{"Title Slide", "title", {}}, {"Body", "obj", {}}}));
    deck.masters.push_back(masterWith({}));
    deck.slides = {{.layout = 1}, {.layout = 2}, {.layout = 3}, {.layout = 4}};
    // One document serves all cases, since working out the changes does not alter it.
    const auto document = openDeck(deck);
    for (const auto& c : cases) EXPECT_EQ(themeErrorOf([&] { masterPatches(document, c.plan); }), c.error) << c.what;
}

TEST(MasterRemoval, PartsReferredToElsewhereAreRefused) {
    struct Case {
        const char* what;
        PresentationBuilder deck;
        std::string path;
        std::int64_t master;
    };
    // Slides are on layout 3 only, so by the slide list master 1 looks free to leave. Its layout 1
    // is still listed by master 2, and dropping the part would leave that entry pointing at
    // nothing.
    PresentationBuilder listedTwice;  // master 1 (layouts 1, 2) is unused; master 2 names layout 1 as well
    listedTwice.masters.push_back(masterWith({{"Title Slide", "title", {}}}));
    listedTwice.masters[1].alsoListsLayouts = {1};
    listedTwice.slides = {{.layout = 3}};
    // Slide 9 exists as a part with relationships but has no entry in the presentation, so it does
    // not count as a use of master 2. The reference from its relationships must still be found.
    PresentationBuilder offList = twoMasters();
    // A slide outside the slide list still uses master 2's layout.
    offList.overrides["ppt/slides/slide9.xml"] = "<p:sld xmlns:p=\"p\"/>";
    offList.overrides["ppt/slides/_rels/slide9.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "slideLayout\" Target=\"../slideLayouts/slideLayout4.xml\"/></Relationships>";
    const Case cases[] = {
        {"listed by a remaining master", listedTwice, "ppt/slideLayouts/slideLayout1.xml", 1},
        {"used by a slide outside the list", offList, "ppt/slideLayouts/slideLayout4.xml", 2},
    };
    for (const auto& c : cases) {
        const auto document = openDeck(c.deck);
        // The message names the part that is still needed, not the master, since the reference is
        // to a single layout.
        EXPECT_EQ(themeErrorOf([&] { masterPatches(document, removing({c.master})); }),
                  PresentationThemeError::validationFailed(
                      c.path + " is still referred to elsewhere in this file, so it cannot be removed."))
            << c.what;
        // The outline that offers the removal names the same part, so the removal is not offered.
        const auto outline = document.masterOutline();
        // Master numbers count from 1 and the outline from 0. The master is still called unused,
        // because that looks at listed slides only, so a caller must check referredPart as well
        // before offering the removal.
        EXPECT_TRUE(outline[static_cast<std::size_t>(c.master - 1)].isUnused()) << c.what;
        EXPECT_EQ(outline[static_cast<std::size_t>(c.master - 1)].referredPart,
                  PresentationModel::CanonicalText(c.path))
            << c.what;
    }
    // An unused master nothing else refers to is free to go.
    const auto unreferred = openDeck(twoMasters());
    EXPECT_EQ(unreferred.masterOutline()[1].referredPart, std::nullopt);
    // No error at all is the expected result here, which themeErrorOf gives as an empty optional.
    EXPECT_EQ(themeErrorOf([&] { masterPatches(unreferred, removing({2})); }), std::nullopt);
}

TEST(MasterMerge, AutomaticAndChosenDestinations) {
    PresentationBuilder deck;
    deck.masters[0].name = "Target";
    deck.masters[0].layouts = {{"Blank", "blank", {}}, {"Custom", "obj", {}}, {"Cover", "title", {}}};
    // The target's layouts are 1 to 3, so the source's become 4 to 7. Each one exercises a
    // different way of finding the destination.
    MasterSpec source = masterWith({{"Opening", "title", {}},      // 4: by type, onto 3
                                    {"Custom", std::nullopt, {}},  // 5: by name, onto 2
                                    {"Photo", "picTx", {}},        // 6: neither, onto 1
                                    {"", "title", {}}});           // 7: by type, but chosen for slide 5
    source.name = "Old brand";
    deck.masters.push_back(source);
    // Slide 4 is already on the target's layout 1 and so has no move. Slides 2 and 6 share layout
    // 4 and must both follow it to layout 3.
    deck.slides = {{.layout = 6}, {.layout = 4}, {.layout = 5}, {.layout = 1}, {.layout = 7}, {.layout = 4}};
    const auto document = openDeck(deck);

    // The pair {5, 2} sends slide 5 to layout 2. Its layout 7 has the type "title", so without the
    // choice it would match layout 3 by type.
    const MasterChanges changes = masterPatches(document, merging({{2, 1, {{5, 2}}}}));
    ASSERT_EQ(changes.mergeEffects.size(), 1u);
    const auto& merge = changes.mergeEffects[0];
    EXPECT_EQ(merge.sourceDisplayName.str(), "Old brand");
    EXPECT_EQ(merge.targetDisplayName.str(), "Target");
    // A move holds the slide, the old and new layout numbers, their display names and how the
    // match was made. Layout 7 has an empty name, so its type "title" stands in for it. Moves come
    // in slide order.
    const std::vector<SlideLayoutMove> moves = {
        {1, 6, 1, "Photo", "Blank", LayoutMatch::fallback},     {2, 4, 3, "Opening", "Cover", LayoutMatch::layoutType},
        {3, 5, 2, "Custom", "Custom", LayoutMatch::name},       {5, 7, 2, "title", "Custom", LayoutMatch::chosen},
        {6, 4, 3, "Opening", "Cover", LayoutMatch::layoutType},
    };
    EXPECT_EQ(merge.moves, moves);
    EXPECT_EQ(merge.removal.masterIndex, 2);
    // A merged master is reported through its merge effect only and must not appear a second time
    // among the plain removals.
    EXPECT_TRUE(changes.removalEffects.empty());
    EXPECT_EQ(changes.removals.count("ppt/slideMasters/slideMaster2.xml"), 1u);

    // Moved slides name their new layout in relative form; slide 4 was not moved.
    const std::pair<int, std::string> expected[] = {
        {1, "../slideLayouts/slideLayout1.xml"},
        {2, "../slideLayouts/slideLayout3.xml"},
        {3, "../slideLayouts/slideLayout2.xml"},
        {5, "../slideLayouts/slideLayout2.xml"},
    };
    for (const auto& [slide, target] : expected) {
        const std::string rels = "ppt/slides/_rels/slide" + std::to_string(slide) + ".xml.rels";
        // The closing quote is part of the search, so the target must match to its end and not
        // just as a prefix.
        EXPECT_NE(patched(document, changes, rels).find("Target=\"" + target + "\""), std::string::npos) << rels;
    }
    // A slide that stays where it is gets no patch at all, not even one that writes the same
    // target again.
    EXPECT_EQ(changes.patches.count("ppt/slides/_rels/slide4.xml.rels"), 0u);
}

TEST(MasterMerge, SourceWithoutSlidesMovesNothing) {
    const auto document = openDeck(twoMasters());
    const MasterChanges changes = masterPatches(document, merging({{2, 1, {}}}));
    ASSERT_EQ(changes.mergeEffects.size(), 1u);
    EXPECT_TRUE(changes.mergeEffects[0].moves.empty());
    // The source still leaves as it would in a plain removal: two layouts and the master with
    // their relationships, plus the theme.
    EXPECT_EQ(changes.mergeEffects[0].removal.removedParts.size(), 7u);
}

// A slide may carry a second layout relationship; only the first is rewritten, so a second one
// that names a leaving layout would be left dangling: the plan is refused instead.
TEST(MasterMerge, SecondLayoutRelationshipIsChecked) {
    PresentationBuilder deck = twoMasters();
    // One slide, on master 2's first layout. Its relationships are replaced below by a pair that
    // names layouts 3 and 4.
    deck.slides = {{.layout = 3}};
    const std::string layoutType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
    deck.overrides["ppt/slides/_rels/slide1.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        layoutType +
        "\" Target=\"../slideLayouts/slideLayout3.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"" +
        layoutType +
        "\" Target=\"../slideLayouts/slideLayout4.xml\"/>"
        "</Relationships>";
    // The move would turn the first relationship from layout 3 to the target, but the second would
    // still name layout 4. References are therefore checked against the state after the moves, and
    // the error names layout 4.
    EXPECT_EQ(themeErrorOf([&] {
                  masterPatches(openDeck(deck), merging({{2, 1, {}}}));
              }),
              PresentationThemeError::validationFailed(
                  "ppt/slideLayouts/slideLayout4.xml is still referred to elsewhere in this file, so it cannot be "
                  "removed."));

    // The override must go before the part is removed, so that the deck has no relationships for
    // slide 1 from either source.
    deck.overrides.erase("ppt/slides/_rels/slide1.xml.rels");
    deck.removed.insert("ppt/slides/_rels/slide1.xml.rels");
    EXPECT_EQ(themeErrorOf([&] {
                  masterPatches(openDeck(deck), merging({{2, 1, {}}}));
              }),
              std::nullopt)
        << "a slide without relationships is on no layout, so there is nothing to move";
}

TEST(MasterMerge, RelativeTargets) {
    // Each case is the referring part, the part referred to and the expected target. Paths are
    // taken from the referring part's folder: from ppt/a/b only ppt is shared with ppt/c.xml, so
    // two steps up give ../../c.xml. The last piece of a target is a part name and never counts as
    // a shared folder, which is why "ppt" from ppt/slides becomes ../../ppt. An empty source
    // stands for the package root.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"ppt/slides/slide3.xml", "ppt/slideLayouts/slideLayout2.xml", "../slideLayouts/slideLayout2.xml"},
        {"ppt/slides/slide3.xml", "ppt/slides/slide4.xml", "slide4.xml"},
        {"ppt/presentation.xml", "ppt/slideMasters/slideMaster1.xml", "slideMasters/slideMaster1.xml"},
        {"ppt/a/b/part.xml", "ppt/c.xml", "../../c.xml"},
        {"root.xml", "ppt/x.xml", "ppt/x.xml"},
        {"", "ppt/x.xml", "ppt/x.xml"},
        {"ppt/slides/slide1.xml", "ppt", "../../ppt"},
    };
    for (const auto& [from, to, expected] : cases)
        EXPECT_EQ(PPTXAdapter::relativeTarget(from, to), expected) << from << " -> " << to;
}
