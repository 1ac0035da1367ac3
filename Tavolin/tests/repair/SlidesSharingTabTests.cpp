// The Slides & Themes and Sharing tabs as page logic over a repair model of
// their own, with the inspection's values built in code.
#include <gtest/gtest.h>

#include <Tavolin/repair/SharingTab.hpp>
#include <Tavolin/repair/SlidesThemesTab.hpp>

#include <filesystem>

#include "RepairDraftSamples.hpp"

namespace {

using namespace Tavolin;
using PresentationModel::DocumentProperties;
using PresentationModel::ExternalLink;
using PresentationModel::LayoutOutline;
using PresentationModel::MasterOutline;
using PresentationModel::MasterThemes;
using PresentationModel::PresentationThemes;
using Field = DocumentProperties::Field;
using Slides = std::vector<std::int64_t>;

// Which property fields the tab offers depends on which of these two parts a file has.
constexpr const char* corePart = "docProps/core.xml";
constexpr const char* appPart = "docProps/app.xml";

/// Gives the model a saved-copy location, which every edit of a draft must drop.
void markPreviewed(RepairModel& repair) {
    // The path is never opened in these tests; they only check whether a location is still set
    // after an edit.
    repair.setSavedCopyURL(std::filesystem::path("/tmp/copy.pptx"));
}

// A missing name or type is left unset and not stored as empty text, so layouts without either can
// be tried. Without slide numbers the layout counts as unused.
LayoutOutline layout(std::int64_t index, std::optional<std::string> name, std::optional<std::string> type,
                     Slides slides = {}) {
    LayoutOutline outline;
    outline.layoutIndex = index;
    if (name) outline.name = CanonicalText(*name);
    if (type) outline.type = CanonicalText(*type);
    outline.slideNumbers = std::move(slides);
    return outline;
}

// Only the theme name is set, not the master's own name. Titles and fold drafts then fall back to
// the theme name, "Office" by default.
MasterOutline master(std::int64_t index, std::vector<LayoutOutline> layouts, std::string theme = "Office") {
    MasterOutline outline;
    outline.masterIndex = index;
    outline.themeName = CanonicalText(theme);
    outline.layouts = std::move(layouts);
    return outline;
}

/// Master n uses slide n when `used` says so, on one layout.
std::vector<MasterOutline> masters(const std::vector<bool>& used) {
    std::vector<MasterOutline> list;
    for (std::size_t i = 0; i < used.size(); ++i) {
        // Masters are numbered from 1 while the vector starts at 0. masters({true, false}) gives
        // master 1 with slide 1 and master 2 with no slides.
        const auto index = static_cast<std::int64_t>(i + 1);
        list.push_back(master(index, {layout(index, "Title Slide", "title", used[i] ? Slides{index} : Slides{})}));
    }
    return list;
}

/// Masters 1…n, each with a theme part of its own unless `parts` says otherwise.
PresentationThemes themes(const std::vector<std::string>& parts) {
    PresentationThemes result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Borrowed only for its fonts and colors; the master index of 0 is not used.
        auto scheme = RepairSamples::themeChange(0, parts[i].c_str());
        // The id is built from the part name, so masters given the same string look as if they
        // share a theme part. In {"t1", "t2", "t1"}, masters 1 and 3 share one.
        scheme.fonts.id = Themes::ThemeID(parts[i] + "#fonts");
        result.masters.push_back({.masterIndex = static_cast<std::int64_t>(i + 1),
                                  .themeName = CanonicalText("Theme " + parts[i]),
                                  .fonts = scheme.fonts,
                                  .colors = scheme.colors});
    }
    return result;
}

Themes::ThemeDesign design(const std::string& name) {
    const auto scheme = RepairSamples::themeChange(0, name.c_str());
    return {.id = Themes::ThemeID(name), .name = name, .fonts = scheme.fonts, .colors = scheme.colors};
}

// Keeps the order of the drafts, so the tests can check that as well as which masters have a
// change.
std::vector<std::int64_t> draftMasters(const RepairModel& repair) {
    std::vector<std::int64_t> indexes;
    for (const auto& draft : repair.themeDrafts()) indexes.push_back(draft.masterIndex);
    return indexes;
}

std::vector<std::int64_t> indexes(const std::vector<MasterOutline>& list) {
    std::vector<std::int64_t> result;
    for (const auto& entry : list) result.push_back(entry.masterIndex);
    return result;
}

// Hidden slides.

TEST(SlidesThemesTab, RevealTogglesAndSelectAllReplaceTheSetAndAlwaysDiscardThePreview) {
    RepairModel repair;
    SlidesThemesTab tab(repair);
    EXPECT_EQ(SlidesThemesTab::revealLabel(4), "Show Slide 4 in the slide show");

    // Slide 9 is not among the hidden slides passed next, so its absence afterwards shows that the
    // set is replaced and not extended.
    repair.setSlidesToReveal({9});
    tab.selectAllHiddenSlides({2, 5});
    EXPECT_EQ(repair.slidesToReveal(), (std::set<std::int64_t>{2, 5}));
    // Sets a saved location just before the edit, so the check that follows shows this one edit
    // dropped it. Later tests use the same steps.
    markPreviewed(repair);
    tab.setReveal(false, 5);
    EXPECT_EQ(repair.slidesToReveal(), (std::set<std::int64_t>{2}));
    EXPECT_FALSE(repair.savedCopyURL());

    tab.selectAllHiddenSlides({2, 5});
    markPreviewed(repair);
    tab.selectAllHiddenSlides({2, 5});  // already so: still discards
    EXPECT_EQ(repair.slidesToReveal(), (std::set<std::int64_t>{2, 5}));
    EXPECT_FALSE(repair.savedCopyURL());
}

// Theme changes.

TEST(SlidesThemesTab, ThemeMenusLeaveOutMastersWithAChangeAndLeavingMasters) {
    RepairModel repair;
    SlidesThemesTab tab(repair);
    const std::optional<PresentationThemes> deck = themes({"t1", "t2", "t3"});
    // masters[1] is master 2, counting from 1, so the menus that remain are those of 1 and 3.
    ASSERT_TRUE(tab.addThemeChange(design("Brand"), deck->masters[1], deck));
    std::vector<std::int64_t> menus;
    for (const auto& entry : tab.themeMenus(deck)) menus.push_back(entry.masterIndex);
    EXPECT_EQ(menus, (std::vector<std::int64_t>{1, 3}));
    // Targets differ from menus: a master that already has a change stays a target, because
    // applying one theme to all may replace that change. Only leaving masters drop out.
    EXPECT_EQ(tab.themeTargets(deck).size(), 3U);
    EXPECT_EQ(repair.themeDrafts()[0].designName, CanonicalText("Brand"));
    EXPECT_EQ(repair.themeDrafts()[0].fonts.name, "Brand Fonts");

    repair.setMasterRemovals({{.masterIndex = 3, .displayName = "Third"}});
    EXPECT_EQ(tab.themeTargets(deck).size(), 2U);
    EXPECT_TRUE(tab.themeTargets(std::nullopt).empty());

    // Removing the change brings the master's menu back.
    tab.removeThemeChange(repair.themeDrafts()[0].id);
    // The two menus are those of masters 1 and 2; master 3 is still marked for removal.
    EXPECT_EQ(tab.themeMenus(deck).size(), 2U);
}

TEST(SlidesThemesTab, SameThemeForEveryMasterReplacesEarlierChangesOncePerThemePart) {
    RepairModel repair;
    SlidesThemesTab tab(repair);
    const std::optional<PresentationThemes> separate = themes({"t1", "t2", "t3"});
    tab.addThemeChange(design("E"), separate->masters[1], separate);
    // Kept to tell a replaced draft from an edited one: after the theme is applied to all, no
    // draft may still have this id.
    const auto earlier = repair.themeDrafts()[0].id;
    markPreviewed(repair);
    tab.applyToAllMasters(design("D"), tab.themeTargets(separate));
    EXPECT_EQ(draftMasters(repair), (std::vector<std::int64_t>{1, 2, 3}));
    for (const auto& draft : repair.themeDrafts()) {
        EXPECT_EQ(draft.designName, CanonicalText("D"));
        EXPECT_NE(draft.id, earlier);
    }
    EXPECT_FALSE(repair.savedCopyURL());

    // Masters 1 and 3 share a theme part: one change covers both, and neither offers a second one.
    const std::optional<PresentationThemes> shared = themes({"t1", "t2", "t1"});
    tab.applyToAllMasters(design("D"), tab.themeTargets(shared));
    // One draft for each theme part, placed on the first master that uses it: 1 for "t1" and 2 for
    // "t2".
    EXPECT_EQ(draftMasters(repair), (std::vector<std::int64_t>{1, 2}));
    repair.setThemeDrafts({});
    ASSERT_TRUE(tab.addThemeChange(design("D"), shared->masters[2], shared));
    // Refused although master 1 has no draft of its own, because the change on master 3 already
    // covers their common part. For the same reason neither has a menu, which leaves only master
    // 2.
    EXPECT_FALSE(tab.addThemeChange(design("E"), shared->masters[0], shared));
    std::vector<std::int64_t> menus;
    for (const auto& entry : tab.themeMenus(shared)) menus.push_back(entry.masterIndex);
    EXPECT_EQ(menus, (std::vector<std::int64_t>{2}));
}

// Slide masters.

TEST(SlidesThemesTab, MasterTitlesAndSummaries) {
    auto harbor = master(3, {layout(1, "A", {}), layout(2, "B", {})}, "Harbor");
    harbor.sharesTheme = true;
    // With no name of its own, the master is titled by its theme; the one below has a name, and
    // that wins over the theme.
    EXPECT_EQ(SlidesThemesTab::masterTitle(harbor), "Master 3 \u2014 Harbor");
    EXPECT_EQ(SlidesThemesTab::masterSummary(harbor), "2 layouts \u00B7 no slides use it \u00B7 shares its theme");

    auto corporate = master(2, {layout(1, "A", {}, {1, 2, 3}), layout(2, "B", {}, {4, 5, 6, 7})});
    corporate.name = CanonicalText("Corporate");
    corporate.isPreserved = true;
    EXPECT_EQ(SlidesThemesTab::masterTitle(corporate), "Master 2 \u2014 Corporate");
    // Slides are added up over the layouts: 3 on the first and 4 on the second make 7.
    EXPECT_EQ(SlidesThemesTab::masterSummary(corporate), "2 layouts \u00B7 7 slides \u00B7 marked to keep");
}

// Masters already marked as leaving no longer count as staying. Each check therefore depends on
// the drafts made so far and not only on the deck.
TEST(SlidesThemesTab, NoActionTakesTheLastMasterOutOfTheDeck) {
    RepairModel repair;
    SlidesThemesTab tab(repair);

    const auto two = masters({true, false});
    EXPECT_TRUE(tab.canRemove(two[1], two));
    EXPECT_FALSE(tab.canRemove(two[0], two));
    tab.removeMaster(two[1]);
    EXPECT_EQ(tab.state(two[1]), MasterRowState::removed);
    // Master 2 is leaving, so master 1 has nothing to be folded into, and it is also the last one
    // left.
    EXPECT_TRUE(tab.foldTargets(two[0], two).empty());
    EXPECT_FALSE(tab.canRemove(two[0], two));

    repair.setMasterRemovals({});
    const auto three = masters({false, false, false});
    // All three are unused, so removing all of them would empty the deck and the button is not
    // offered. It stays away after one has gone, while single removals go on until one master is
    // left.
    EXPECT_FALSE(tab.removeAllUnusedTitle(three));
    tab.removeMaster(three[0]);
    EXPECT_FALSE(tab.removeAllUnusedTitle(three));
    EXPECT_TRUE(tab.canRemove(three[1], three));
    tab.removeMaster(three[1]);
    EXPECT_FALSE(tab.canRemove(three[2], three));

    repair.setMasterRemovals({});
    const auto four = masters({true, true, false, false});
    // The two used masters stay, so both unused ones can go together.
    ASSERT_EQ(tab.removeAllUnusedTitle(four), "Remove all 2 unused masters");
    tab.removeAllUnusedMasters(tab.unusedMastersToRemove(four));
    ASSERT_EQ(repair.masterRemovals().size(), 2U);
    EXPECT_EQ(repair.masterRemovals()[0].masterIndex, 3);
    EXPECT_EQ(repair.masterRemovals()[1].masterIndex, 4);
    EXPECT_EQ(tab.state(four[3]), MasterRowState::removed);
    // Nothing is left to remove, so the title is empty and not a "0 unused" text.
    EXPECT_FALSE(tab.removeAllUnusedTitle(four));
}

TEST(SlidesThemesTab, FoldingAndRemovingDropTheLeavingMastersThemeChangeAndLeaveTheNotice) {
    RepairModel repair;
    SlidesThemesTab tab(repair);
    const auto deck = masters({true, true, true});
    const std::optional<PresentationThemes> deckThemes = themes({"t1", "t2", "t3"});
    // Puts a change on master 2, which is about to leave, so the fold has something to take off.
    tab.addThemeChange(design("Brand"), deckThemes->masters[1], deckThemes);

    tab.foldMaster(deck[1], deck[0]);
    ASSERT_NE(tab.merge(2), nullptr);
    EXPECT_EQ(tab.merge(2)->targetMasterIndex, 1);
    // The master has no name of its own, so the draft records its theme name.
    EXPECT_EQ(tab.merge(2)->sourceName, CanonicalText("Office"));
    // A new fold chooses no destinations; until someone does, every slide takes the automatic one.
    EXPECT_TRUE(tab.merge(2)->slideDestinations.empty());
    EXPECT_EQ(tab.state(deck[1]), MasterRowState::folded);
    EXPECT_TRUE(repair.themeDrafts().empty());
    EXPECT_EQ(repair.notice(), "Master 2 is leaving, so the theme change to Brand was taken off.");
    // Master 3 cannot be folded into itself or into master 2, which is leaving. That leaves master
    // 1.
    EXPECT_EQ(indexes(tab.foldTargets(deck[2], deck)), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(tab.themeTargets(deckThemes).size(), 2U);

    tab.leaveAlone(2);
    // Undoing the fold brings the master back but not its theme change, which has to be made
    // again.
    EXPECT_EQ(tab.state(deck[1]), MasterRowState::kept);
    EXPECT_TRUE(repair.themeDrafts().empty());

    // A master receiving a fold stays a target for others.
    tab.foldMaster(deck[1], deck[0]);
    EXPECT_EQ(indexes(tab.foldTargets(deck[2], deck)), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(SlidesThemesTab::foldedLabel(1), "Folded into Master 1");
    EXPECT_EQ(SlidesThemesTab::leaveAloneLabel(2), "Leave Master 2 alone");
}

// Layout destinations.

TEST(SlidesThemesTab, AutomaticLabelsAndGuessesFollowTheMatch) {
    // Layout 3 has neither a name nor a kind, so nothing can match it; it also shows that an
    // unnamed layout is labelled by its number.
    const auto target = master(1, {layout(1, "Title Slide", "title"), layout(2, "Quote", "obj"), layout(3, {}, {})});
    const MasterMergeDraft merge{.sourceMasterIndex = 2, .targetMasterIndex = 1};
    struct Case {
        LayoutOutline source;
        std::string automatic;
        std::size_t guesses;
    };
    // Kind is enough even when names differ, as "Opening" goes to "Title Slide". Without a kind
    // the name decides. When neither fits, the first layout is taken and each slide on the source
    // counts as a guess, here slides 4 and 5, making 2.
    const std::vector<Case> cases{
        {layout(4, "Opening", "title", {1, 2}), "Automatic \u2014 Title Slide (same kind)", 0},
        {layout(5, "Quote", {}, {3}), "Automatic \u2014 Quote (same name)", 0},
        {layout(6, "Odd", "pic", {4, 5}), "Automatic \u2014 Title Slide (nothing matched)", 2},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.automatic);
        EXPECT_EQ(SlidesThemesTab::automaticChoiceLabel(target.automaticDestination(entry.source)), entry.automatic);
        EXPECT_EQ(SlidesThemesTab::guessingSlides(entry.source, target, merge).size(), entry.guesses);
    }
    // Without a destination, as with a target that has no layouts, the label names none and no
    // slide counts as a guess.
    EXPECT_EQ(SlidesThemesTab::automaticChoiceLabel(std::nullopt), "Automatic");
    EXPECT_EQ(SlidesThemesTab::layoutLabel(layout(3, {}, {})), "Layout 3");
    EXPECT_TRUE(SlidesThemesTab::guessingSlides(cases[2].source, master(1, {}), merge).empty());
}

TEST(SlidesThemesTab, ChoosingDestinationsSettlesTheGuesses) {
    RepairModel repair;
    SlidesThemesTab tab(repair);
    const auto target = master(1, {layout(1, "Title Slide", "title"), layout(2, "Blank", "blank")});
    const auto odd = layout(3, "Odd", "pic", {2, 3});
    const auto source = master(2, {odd, layout(4, "Unused", "obj")});
    tab.foldMaster(source, target);
    // Layout 4 holds no slides, so it needs no destination and is left out.
    EXPECT_EQ(SlidesThemesTab::usedLayouts(source).size(), 1U);
    EXPECT_EQ(SlidesThemesTab::destinationsValue(SlidesThemesTab::guessCount(source, target, *tab.merge(2))),
              "2 guessing");

    // Settles slide 2 only; slide 3, on the same layout, remains a guess.
    tab.setDestination(2, 2, 2);
    EXPECT_EQ(SlidesThemesTab::guessCount(source, target, *tab.merge(2)), 1);
    // Covers every slide of the layout, overwriting the choice just made for slide 2.
    tab.sendAll(odd, 1, 2);
    EXPECT_EQ(tab.merge(2)->slideDestinations, (std::map<std::int64_t, std::int64_t>{{2, 1}, {3, 1}}));
    EXPECT_EQ(SlidesThemesTab::destinationsValue(SlidesThemesTab::guessCount(source, target, *tab.merge(2))),
              "all matched");
    // Drops the choices of both slides, so both are guesses again. The title below counts the
    // slides on the layout, not the guesses.
    tab.backToAutomatic(odd, 2);
    EXPECT_EQ(SlidesThemesTab::guessCount(source, target, *tab.merge(2)), 2);
    EXPECT_EQ(SlidesThemesTab::sendAllTitle(odd), "Send all 2 at once");
}

// Sharing.

DocumentProperties properties(std::set<std::string> parts, std::map<Field, std::string> values) {
    // Parts and values are set independently, so a file can record a value, such as a company,
    // without having the part it would be written to.
    DocumentProperties result;
    for (const auto& part : parts) result.parts.insert(CanonicalText(part));
    for (const auto& [field, value] : values) result.values[field] = CanonicalText(value);
    return result;
}

TEST(SharingTab, OfferedFieldsFollowThePropertyParts) {
    using enum Field;
    // The core part brings six fields and the app part the other two; neither needs a recorded
    // value, as the values are empty here.
    EXPECT_EQ(SharingTab::offeredFields(properties({corePart}, {})),
              (std::vector<Field>{title, subject, creator, lastModifiedBy, category, keywords}));
    EXPECT_EQ(SharingTab::offeredFields(properties({appPart}, {})), (std::vector<Field>{company, manager}));
}

TEST(SharingTab, RowsShowTheEditElseTheRecordedTextAndEveryTypingKeepsAnEdit) {
    RepairModel repair;
    SharingTab tab(repair);
    const auto file = properties({corePart}, {{Field::title, "Budget"}});
    EXPECT_EQ(tab.propertyText(Field::title, file), "Budget");
    EXPECT_EQ(tab.propertyText(Field::subject, file), "");

    markPreviewed(repair);
    // Empty text is an edit in its own right and must not fall back to the recorded "Budget";
    // otherwise a field could never be cleared.
    tab.setPropertyText(Field::title, "");
    EXPECT_EQ(tab.propertyText(Field::title, file), "");
    EXPECT_FALSE(repair.savedCopyURL());
    // Typing the recorded text again still keeps an edit, and it stays among the edits below.
    tab.setPropertyText(Field::title, "Budget");
    tab.setPropertyText(Field::subject, "Plans");
    EXPECT_EQ(repair.propertyEdits(),
              (std::map<Field, CanonicalText>{{Field::title, "Budget"}, {Field::subject, "Plans"}}));
}

TEST(SharingTab, ClearNamesEmptiesOnlyWritableIdentifyingFieldsAndCountsOnlyRecordedNames) {
    struct Case {
        const char* name;
        DocumentProperties file;
        bool enabled;
        std::set<Field> cleared;
    };
    // Clearing touches only fields whose part exists, whether or not they hold a value: "core
    // only" empties lastModifiedBy too. The button needs at least one non-empty name in a field
    // that can be written, so "Acme" without the app part does not enable it.
    const std::vector<Case> cases{
        {"core only", properties({corePart}, {{Field::creator, "Ann"}}), true, {Field::creator, Field::lastModifiedBy}},
        {"both parts",
         properties({corePart, appPart}, {{Field::creator, "Ann"}}),
         true,
         {Field::creator, Field::lastModifiedBy, Field::company, Field::manager}},
        {"names recorded empty",
         properties({corePart}, {{Field::creator, ""}, {Field::lastModifiedBy, ""}}),
         false,
         {}},
        {"company without its part", properties({corePart}, {{Field::company, "Acme"}}), false, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        RepairModel repair;
        SharingTab tab(repair);
        tab.setPropertyText(Field::creator, "Typed");  // edits never enable the button
        EXPECT_EQ(SharingTab::hasNamesToClear(entry.file), entry.enabled);
        // A disabled button has nothing to clear, so these cases end here.
        if (!entry.enabled) continue;
        markPreviewed(repair);
        tab.clearNamesAndCompany(entry.file);
        std::set<Field> cleared;
        // Counts only edits with empty text. The creator was typed before, so finding it here
        // shows that clearing overwrites an earlier edit.
        for (const auto& [field, text] : repair.propertyEdits())
            if (text.rawValue.empty()) cleared.insert(field);
        EXPECT_EQ(cleared, entry.cleared);
        EXPECT_FALSE(repair.savedCopyURL());
        // Looks at the file and not at the edits, so the button stays enabled after it has been
        // used.
        EXPECT_TRUE(SharingTab::hasNamesToClear(entry.file));
    }
}

ExternalLink link(const std::string& part, const std::string& id, const std::string& target) {
    ExternalLink made;
    made.source.partPath = CanonicalText(part);
    made.relationshipID = CanonicalText(id);
    made.target = CanonicalText(target);
    return made;
}

TEST(SharingTab, EachLinkHasAtMostOneRowAndRowsAreEditedById) {
    RepairModel repair;
    SharingTab tab(repair);
    // Both links have the id rId2 in different slides, so a link must be told apart by its part
    // and its id together.
    const std::vector<ExternalLink> links{link("ppt/slides/slide1.xml", "rId2", "https://old.example/a"),
                                          link("ppt/slides/slide2.xml", "rId2", "https://old.example/b")};
    auto menu = tab.linkMenu(links);
    ASSERT_EQ(menu.size(), 2U);
    EXPECT_TRUE(menu[0].title.ends_with(" \u2014 https://old.example/a"));

    const auto first = tab.addLinkChange(links[0]);
    menu = tab.linkMenu(links);
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_TRUE(menu[1].enabled);
    // A new row starts with an empty address and does not copy the old one.
    EXPECT_EQ(repair.linkDrafts()[0].to, CanonicalText(""));
    EXPECT_EQ(SharingTab::removeLinkLabel(repair.linkDrafts()[0]), "Remove the change for rId2");

    const auto second = tab.addLinkChange(links[1]);
    markPreviewed(repair);
    // Only the second row may change; the first keeps its empty address.
    tab.setLinkAddress(second, "https://new.example");
    EXPECT_EQ(repair.linkDrafts()[0].to, CanonicalText(""));
    EXPECT_EQ(repair.linkDrafts()[1].to, CanonicalText("https://new.example"));
    EXPECT_FALSE(repair.savedCopyURL());

    tab.removeLinkChange(first);
    // The link can be changed again as soon as its row is gone.
    EXPECT_TRUE(tab.linkMenu(links)[0].enabled);
    tab.setLinkAddress(first, "gone");  // a removed row changes nothing
    ASSERT_EQ(repair.linkDrafts().size(), 1U);
    EXPECT_EQ(repair.linkDrafts()[0].id, second);
}

}  // namespace
