// The repair page's frame and Typography tab as page models over the real
// inspector, repair model and presentation adapter, on decks built in code;
// then the page itself in the window, offscreen.
#include <gtest/gtest.h>

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/repair/RepairPageModel.hpp>
#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/RuleListModel.hpp>
#include <Tavolin/repair/TypographyTab.hpp>
#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>
#include <TavolinWidgets/repair/RuleRowsView.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "../TestEnvironment.hpp"

#include <set>

namespace {

using namespace Tavolin;
using namespace PresentationTestSupport;
using TavolinTesting::waitUntil;
using Themes::FontName;
using Themes::ThemeFontRole;

/// Arial written into five runs and reached through the theme's body font in three, Aptos into one, en-US in three
/// places.
PresentationBuilder mixedDeck() {
    // The deck yields the numbers that later tests expect: Arial counts 5 direct and 3 through the
    // theme, Aptos 1 direct, and en-US is written in five runs. Changing a loop bound here changes
    // those expectations.
    PresentationBuilder deck;
    // Arial becomes the Latin body font, with the East Asian and complex script fonts left empty.
    // That is what makes "+mn-lt", the reference to the theme's Latin body font, resolve to Arial
    // below.
    deck.masters[0].theme.minor = {"Arial", "", "", {}};
    SlideSpec slide;
    for (int run = 0; run < 3; ++run)
        slide.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "Themed body", .latin = "+mn-lt"}}));
    for (int run = 0; run < 5; ++run)
        slide.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "Direct", .latin = "Arial", .lang = "en-US"}}));
    slide.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "New", .latin = "Aptos", .lang = "fr-FR"}}));
    deck.slides.push_back(slide);
    return deck;
}

// Holds a complete app in a temporary folder and a page model over the app's own inspector, repair
// and studio models. Tests change the repair model or the relay and read the result from the page.
class RepairPageTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        // Runs first because the base class looks after the folder that the app's data directory
        // is placed in.
        TemporaryFolderTest::SetUp();
        app = std::make_unique<TavolinApp>(InspectionServices::engine(), folder / "data");
        page = std::make_unique<RepairPageModel>(app->inspectorModel(), app->repairModel(), app->studioModel(),
                                                 app->commandRelay());
    }

    // Writes the deck, inspects it and waits for the result. False means a timeout or a file that
    // gave no inventory, so callers wrap it in ASSERT_TRUE. The default name matters: the
    // suggested name of the repaired copy is made from it.
    bool open(const PresentationBuilder& deck, const std::string& name = "Deck.pptx") {
        auto& inspector = app->inspectorModel();
        inspector.open(deck.writeTo(folder / name));
        // The wait relies on isLoading() being true by the time open() returns. If it were raised
        // later, the wait would end at once and the inventory would be read too early.
        if (!waitUntil([&] { return !inspector.isLoading(); }) || !inspector.inventory()) return false;
        app->repairModel().reset();  // as the window does for a newly inspected file
        return true;
    }
    // Waits for the running preview or save to end. It gives false on a timeout and says nothing
    // about success, so tests check lastError() separately.
    bool idle() {
        return waitUntil([&] { return !repair().isWorking(); });
    }

    // Makes a new tab object on each call. The rules live in the repair model, so separate tab
    // objects see the same ones.
    TypographyTab tab() { return {app->inspectorModel(), app->repairModel()}; }
    RepairModel& repair() { return app->repairModel(); }
    CommandRelay& relay() { return app->commandRelay(); }

    // Keeps the page's own order, so a test can compare whole lists or ask with back() what stands
    // last.
    std::vector<RepairSectionKind> kinds() const {
        std::vector<RepairSectionKind> shown;
        for (const auto& section : page->pageSections()) shown.push_back(section.kind);
        return shown;
    }

    // Members are destroyed in reverse order, so the page model goes before the app whose models
    // it refers to. Keep app declared above page.
    std::unique_ptr<TavolinApp> app;
    std::unique_ptr<RepairPageModel> page;
};

TEST_F(RepairPageTest, AFontRuleIsOfferedWithItsDirectCountPreviewedAndSaved) {
    ASSERT_TRUE(open(mixedDeck()));
    auto typography = tab();
    ASSERT_EQ(app->inspectorModel().fonts().front().viaTheme, 3);
    const auto menu = typography.fontMenu();
    ASSERT_FALSE(menu.empty());
    // The menu counts only what is written into runs: 5 for Arial, not 8, since the three runs
    // that reach it through the theme are not replaced by a font rule.
    EXPECT_EQ(menu.front(), (TypographyMenuItem{"Arial \u2014 5", "Arial"}));
    EXPECT_EQ(typography.languageMenu().front(), (TypographyMenuItem{"en-US \u2014 5", "en-US"}));
    EXPECT_EQ(page->actionBar(), (RepairActionBar{"Preview before saving", "eye", false, false}));

    // A new rule covers all scripts and has no replacement yet. It becomes part of the plan when a
    // replacement is typed, which is what turns the preview button on below.
    const auto id = typography.addFontRule(FontName("Arial"));
    const auto& rule = repair().fontRules().front();
    EXPECT_EQ(rule.scope, FontRuleScope::all);
    EXPECT_TRUE(rule.to.empty());
    EXPECT_EQ(typography.fontCountLine(rule), "5 written in directly");
    EXPECT_EQ(typography.fontCaption(rule), std::nullopt);
    typography.setReplacementFont(id, "Liberation Sans");
    EXPECT_TRUE(page->actionBar().previewEnabled);
    // Saving stays off until there is a preview, even though the plan is already complete.
    EXPECT_FALSE(page->actionBar().saveEnabled);

    page->startPreview();
    // startPreview() switches to the review tab and raises the working state before it returns, so
    // both can be checked before waiting for the run.
    EXPECT_EQ(relay().repairPage(), RepairPage::review);
    EXPECT_TRUE(page->showsWorkingOverlay());
    ASSERT_TRUE(idle());
    // Asserted before the preview is read, so a failed run shows its error text and the test stops
    // short of an empty optional.
    ASSERT_EQ(repair().lastError(), std::nullopt);
    ASSERT_TRUE(repair().preview());
    // Five changes for the five direct Arial runs; the themed runs and the Aptos run are not
    // touched.
    EXPECT_EQ(repair().preview()->totalChanges(), 5);
    EXPECT_EQ(page->actionBar(), (RepairActionBar{"Preview ready", "checkmark.circle.fill", true, true}));

    // A cancelled save panel changes nothing.
    std::vector<std::string> suggested;
    // An empty optional from the chooser stands for a cancelled panel. The names it was offered
    // are collected to check both the suggestion and that it was asked once.
    page->chooseDestination = [&](const std::string& name) {
        suggested.push_back(name);
        return std::optional<std::filesystem::path>();
    };
    const auto previewBefore = repair().preview();
    page->startSave();
    // Made from the opened file's name: "Deck.pptx" becomes "Deck (repaired).pptx".
    EXPECT_EQ(suggested, std::vector<std::string>{"Deck (repaired).pptx"});
    EXPECT_FALSE(repair().isWorking());
    EXPECT_EQ(repair().preview(), previewBefore);
    EXPECT_EQ(repair().report(), std::nullopt);
    EXPECT_EQ(relay().repairPage(), RepairPage::review);
    EXPECT_FALSE(std::filesystem::exists(folder / "Deck (repaired).pptx"));

    // This chooser accepts the suggested name. The preview made earlier still holds after the
    // cancelled attempt, so the save starts without a new one.
    page->chooseDestination = [&](const std::string& name) { return std::optional(folder / name); };
    page->startSave();
    ASSERT_TRUE(idle());
    EXPECT_EQ(repair().lastError(), std::nullopt);
    EXPECT_EQ(repair().savedCopyURL(), folder / "Deck (repaired).pptx");
    EXPECT_TRUE(std::filesystem::exists(folder / "Deck (repaired).pptx"));
    // The report is added below the review section and does not replace it.
    EXPECT_EQ(kinds(), (std::vector{RepairSectionKind::review, RepairSectionKind::savedReport}));
}

TEST_F(RepairPageTest, ABulkFontMappingAndARuleForTheSameFontPreviewWithTheBulkMappingFirst) {
    ASSERT_TRUE(open(mixedDeck()));
    // "Replace this font…" from Arial with a destination for every script.
    TypographyDraft everyScript{.source = PresentationModel::FontDestination::named(FontName("Arial"))};
    // Each cell gets a destination, so no run written in Arial is left over for the single rule
    // that follows.
    for (const auto& cell : TypographyCell::allCells())
        everyScript.fonts.emplace(cell, PresentationModel::FontDestination::named(FontName("Liberation Serif")));
    repair().setTypography(everyScript, nullptr);
    auto typography = tab();
    typography.setReplacementFont(typography.addFontRule(FontName("Arial")), "Liberation Sans");
    // A bulk mapping and a rule for the same font are not a conflict in the sense of the banner,
    // so the preview may run and sorts out which of them applies.
    ASSERT_TRUE(page->actionBar().previewEnabled);

    page->startPreview();
    ASSERT_TRUE(idle());
    EXPECT_EQ(repair().lastError(), std::nullopt);
    ASSERT_TRUE(repair().preview());
    // Picks out the review rows with the raised hand, joining text and count. The single expected
    // line says that the rule for Arial found its 5 runs already taken by the bulk mapping.
    std::vector<std::string> lines;
    for (const auto& row : ReviewTab(*page).rows())
        if (row.line.symbol == "hand.raised") lines.push_back(row.line.text + " = " + row.line.trailing);
    EXPECT_EQ(lines, std::vector<std::string>{"Arial \u2014 already being replaced above = 5"});
}

TEST_F(RepairPageTest, TheConflictBannerSortsTheValuesWhateverOrderTheRulesWereMadeIn) {
    ASSERT_TRUE(open(mixedDeck()));
    // Runs the same rules in both orders, with a reset between them, and expects one and the same
    // text. An order taken from the rule list would fail in one of the two rounds.
    for (const bool arialFirst : {true, false}) {
        SCOPED_TRACE(arialFirst);
        repair().reset();
        auto typography = tab();
        std::vector<std::string> order =
            arialFirst ? std::vector<std::string>{"Arial", "Aptos"} : std::vector<std::string>{"Aptos", "Arial"};
        for (const auto& font : order)
            for (auto scope : {FontRuleScope::all, FontRuleScope::latin}) {
                // Each font gets one rule for all scripts and one for Latin, which overlap in
                // Latin. That makes two conflicting sources, Arial and Aptos, out of four rules.
                const auto id = typography.addFontRule(FontName(font));
                typography.setScope(id, scope);
                typography.setReplacementFont(id, "Liberation Sans");
            }
        EXPECT_EQ(page->conflictBanner(),
                  "Two rules start from the same value (Aptos, Arial). Remove one \u2014 the "
                  "rules all run at once, they do not chain.");
        // The banner is the last section of the page, and while it is there neither preview nor
        // save is offered.
        EXPECT_EQ(kinds().back(), RepairSectionKind::conflictBanner);
        EXPECT_FALSE(page->actionBar().previewEnabled);
        EXPECT_FALSE(page->actionBar().saveEnabled);
    }
    // Compared as raw code points, the decomposed á would start with "a" (U+0061) and land between
    // B and b. Normalising for the comparison puts it last, while the text shown keeps the
    // spelling it came with.
    EXPECT_EQ(
        conflictSummary({CanonicalText("b"), CanonicalText("B"), CanonicalText("a\u0301"), CanonicalText("\u00E0")}),
        "B, b, \u00E0, a\u0301");  // code points after NFC: á (U+00E1) after à (U+00E0)
}

TEST_F(RepairPageTest, AReplacementEmptyAfterTrimmingMakesNoRuleAndNoBanner) {
    ASSERT_TRUE(open(mixedDeck()));
    auto typography = tab();
    // Blank replacements, and replacements equal to their source.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"   ", "   "}, {"\t ", " \t"}, {"Arial", "en-US"}};
    for (const auto& [font, tag] : cases) {
        SCOPED_TRACE(font);
        repair().reset();
        // Two rules with the same source and scope would raise the banner if their replacements
        // counted. Its absence shows that such rules are left out before conflicts are looked for.
        const auto first = typography.addFontRule(FontName("Arial"));
        const auto second = typography.addFontRule(FontName("Arial"));
        typography.setReplacementFont(first, font);
        typography.setReplacementFont(second, font);
        const auto language = typography.addLanguageRule(Themes::LanguageTag("en-US"));
        typography.setReplacementTag(language, tag);
        EXPECT_EQ(page->conflictBanner(), std::nullopt);
        EXPECT_EQ(page->actionBar(), (RepairActionBar{"Preview before saving", "eye", false, false}));
    }
}

TEST_F(RepairPageTest, ADeckWithThemeFontsOnlyOffersNothingToReplace) {
    PresentationBuilder deck;
    // The run refers to the theme's Latin heading font through "+mj-lt" and names no font itself,
    // so the deck has fonts in use but a direct count of 0.
    deck.slides.push_back(
        {.shapes = {ShapeSpec::textBox({RunSpec{.text = "Only the theme", .latin = "+mj-lt", .lang = "en-GB"}})}});
    ASSERT_TRUE(open(deck));
    const auto& fonts = app->inspectorModel().fonts();
    ASSERT_FALSE(fonts.empty());  // the theme's fonts are used, only never written into the text
    EXPECT_EQ(fonts.front().direct, 0);
    EXPECT_TRUE(tab().fontsToReplace().empty());
    EXPECT_TRUE(tab().fontMenu().empty());
    EXPECT_EQ(tab().directCount(FontName("Calibri")), 0);

    // The same result as seen in the widget: with no font to replace, the button that adds a font
    // rule is disabled. The empty last argument means no destination chooser, since nothing is
    // saved here.
    TavolinWidgets::PresentationRepairView view(app->inspectorModel(), repair(), app->studioModel(), relay(), {});
    EXPECT_FALSE(view.findChild<QToolButton*>("addFontRule")->isEnabled());
    // Tied to what the inspector found, so the button must agree with the language list whichever
    // way the deck's en-GB is counted.
    EXPECT_TRUE(view.findChild<QToolButton*>("addLanguageRule")->isEnabled() ==
                !app->inspectorModel().languages().empty());
}

TEST_F(RepairPageTest, EachTabShowsItsSectionsUnderTheirConditions) {
    using enum RepairSectionKind;
    PresentationBuilder deck = mixedDeck();
    // An external link is what makes the sharing tab show link changes in place of the "no
    // external links" section.
    deck.slides.front().shapes.push_back(
        ShapeSpec::textBox({RunSpec{.text = "Site", .hyperlink = "https://example.com/"}}));
    // Only the app properties are taken out. The property section still appears on the sharing
    // tab, so the remaining core properties are enough for it.
    deck.appProperties.reset();
    ASSERT_TRUE(open(deck));
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(page->header(), (RepairHeader{"Typography", RepairPageModel::subtitle, true}));
    EXPECT_EQ(kinds(), (std::vector{bulkEntries, fontRules, languageRules, tidyUp}));

    relay().setSelection(SidebarSelection::presentationStructure);
    page->selectPage(RepairPage::structure);
    EXPECT_EQ(page->header(), (RepairHeader{"Slides & Themes", RepairPageModel::subtitle, false}));
    EXPECT_EQ(kinds(), (std::vector{hiddenSlides, theme}));  // one master: no "Slide masters"
    // The first 24 bytes pin the start of the footer and leave the rest of its wording open.
    EXPECT_EQ(page->pageSections()[1].footer.substr(0, 24), "Themes come from My Them");

    page->selectPage(RepairPage::sharing);
    EXPECT_EQ(kinds(), (std::vector{propertyEdits, linkChanges}));
    page->selectPage(RepairPage::review);
    EXPECT_EQ(kinds(), (std::vector{review}));
    EXPECT_EQ(page->header().title, "Review & Save");

    // The notice follows every tab but the review, which shows it among its own rows.
    repair().setNotice("Master 2 is leaving.");
    EXPECT_EQ(kinds(), (std::vector{review}));
    page->selectPage(RepairPage::typography);
    EXPECT_EQ(kinds().back(), notice);

    PresentationBuilder plain;
    // A builder starts with one master, so this makes two, which is what brings up the masters
    // section.
    plain.masters.push_back(MasterSpec{});
    // With both property parts gone there is nothing to edit, and with no link in the deck the
    // sharing tab is left with a single section.
    plain.coreProperties.reset();
    plain.appProperties.reset();
    ASSERT_TRUE(open(plain, "Plain.pptx"));
    page->selectPage(RepairPage::structure);
    EXPECT_EQ(kinds(), (std::vector{hiddenSlides, theme, masters}));
    page->selectPage(RepairPage::sharing);
    EXPECT_EQ(kinds(), (std::vector{noExternalLinks}));

    // Emptying the inspector alone brings back the empty state; the repair model is not reset
    // here.
    app->inspectorModel().reset();
    EXPECT_TRUE(page->showsEmptyState());
}

TEST_F(RepairPageTest, WhileARunWorksTheTabsSwitchEditsDropThePreviewAndNoSecondRunStarts) {
    ASSERT_TRUE(open(mixedDeck()));
    auto typography = tab();
    const auto id = typography.addFontRule(FontName("Arial"));
    typography.setReplacementFont(id, "Liberation Sans");
    page->startPreview();
    // The rest of the test depends on the run still being under way, so it stops here if
    // startPreview() did not raise the flag before returning.
    ASSERT_TRUE(repair().isWorking());
    EXPECT_FALSE(page->actionBar().previewEnabled);
    page->selectPage(RepairPage::typography);
    EXPECT_EQ(relay().repairPage(), RepairPage::typography);
    // Attached after the run began, so its start is not counted. A second run would add its own
    // start and end to the one signal expected.
    QSignalSpy working(&repair(), &RepairModel::isWorkingChanged);
    page->startPreview();  // switches the tab, starts nothing
    bool asked = false;
    // Records whether the chooser is called at all: a save during a run must be turned down before
    // the user is asked for a destination.
    page->chooseDestination = [&](const std::string&) {
        asked = true;
        return std::optional<std::filesystem::path>();
    };
    page->startSave();
    EXPECT_FALSE(asked);
    EXPECT_EQ(relay().repairPage(), RepairPage::review);
    ASSERT_TRUE(idle());
    EXPECT_EQ(working.count(), 1);  // the first run's end only
    // Switching tabs and the two refused starts did not cancel the first run; its preview still
    // arrives.
    ASSERT_TRUE(repair().preview());
    typography.setScope(id, FontRuleScope::latin);
    EXPECT_EQ(repair().preview(), std::nullopt);
}

TEST_F(RepairPageTest, EveryDraftEditDropsThePreviewStateAndEditsOfAGoneRuleDoNothing) {
    ASSERT_TRUE(open(mixedDeck()));
    auto typography = tab();
    const auto font = typography.addFontRule(FontName("Arial"));
    const auto language = typography.addLanguageRule(Themes::LanguageTag("en-US"));
    // The edits run in this order on the same two rules. "name a font" needs the theme font set
    // just before it, "tag" needs the language rule that "remove" takes away at the end, and the
    // first entry leaves the "Liberation Serif" that is looked for after the loop.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"type", [&] { typography.setReplacementFont(font, "Liberation Serif"); }},
        {"scope", [&] { typography.setScope(font, FontRuleScope::eastAsian); }},
        {"theme font", [&] { typography.setThemeRole(font, ThemeFontRole::minor); }},
        {"name a font", [&] { typography.setThemeRole(font, std::nullopt); }},
        {"tag", [&] { typography.setReplacementTag(language, "de-DE"); }},
        {"add font", [&] { typography.addFontRule(FontName("Aptos")); }},
        {"add language", [&] { typography.addLanguageRule(Themes::LanguageTag("fr-FR")); }},
        {"toggle", [&] { typography.setNormalizeFonts(!repair().normalizeFonts()); }},
        {"policy", [&] { typography.setAmbiguousPolicy(PresentationModel::AmbiguousRolePolicy::treatAsBody); }},
        {"remove", [&] { typography.removeLanguageRule(language); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // The whole preview state is filled again before each edit, so each one has to empty it by
        // itself and cannot profit from the edit before. The trace names the edit that failed.
        repair().setPreview(PresentationModel::RepairPreview{});
        repair().setReport(PresentationModel::RepairReport{});
        repair().setSavedCopyURL(folder / "copy.pptx");
        repair().setNotice("Earlier notice");
        edit();
        EXPECT_EQ(repair().preview(), std::nullopt);
        EXPECT_EQ(repair().report(), std::nullopt);
        EXPECT_EQ(repair().savedCopyURL(), std::nullopt);
        EXPECT_EQ(repair().notice(), std::nullopt);
    }
    // A theme font hides the name; naming a font again brings back the text typed before.
    typography.setThemeRole(font, ThemeFontRole::major);
    // The typed name stays stored in the rule while the theme font is in force, which is why it
    // can come back.
    EXPECT_EQ(repair().fontRules().front().to, CanonicalText("Liberation Serif"));
    typography.setThemeRole(font, std::nullopt);
    EXPECT_EQ(repair().fontRules().front().to, CanonicalText("Liberation Serif"));

    typography.removeFontRule(font);
    // A copy of the rules after the removal. Edits with the old id find no rule, so the list stays
    // equal to it and the preview set below survives, unlike a removal by an unknown id on the
    // model itself.
    const auto rules = repair().fontRules();
    repair().setPreview(PresentationModel::RepairPreview{});
    typography.setReplacementFont(font, "Anything");
    typography.setScope(font, FontRuleScope::latin);
    EXPECT_EQ(repair().fontRules(), rules);
    EXPECT_TRUE(repair().preview());
}

TEST_F(RepairPageTest, ThemeFontCaptionsSayWhereTheRoleLandsMasterByMaster) {
    PresentationBuilder deck = mixedDeck();
    // The heading font has a Latin and an East Asian entry and no complex script one, so the
    // caption for all scripts shows two names and one "not set".
    deck.masters[0].theme.major = {"Calibri Light", "Yu Gothic", "", {}};
    ASSERT_TRUE(open(deck));
    auto typography = tab();
    EXPECT_EQ(typography.themeFontResolution(ThemeFontRole::minor, FontRuleScope::latin), "Resolves to Latin: Arial");
    EXPECT_EQ(typography.themeFontResolution(ThemeFontRole::major, FontRuleScope::all),
              "Resolves to Latin: Calibri Light \u00B7 Japanese and East Asian: Yu Gothic \u00B7 Complex script: not "
              "set");

    deck.masters.push_back(MasterSpec{});
    deck.masters[1].theme.name = "Second";
    deck.masters[1].theme.major = {"Georgia", "", "", {}};
    ASSERT_TRUE(open(deck, "Two masters.pptx"));
    // The two masters give different answers, so each gets a line of its own. The next check asks
    // for a script that neither master sets; the answers agree and are folded into one "Resolves
    // to" line.
    EXPECT_EQ(typography.themeFontResolution(ThemeFontRole::major, FontRuleScope::latin),
              "Master 1: Latin: Calibri Light\nMaster 2: Latin: Georgia");
    EXPECT_EQ(typography.themeFontResolution(ThemeFontRole::minor, FontRuleScope::complexScript),
              "Resolves to Complex script: not set");

    // The same tab object has served two decks and now none. It reads the inspector at each call,
    // so a reset shows as "no theme found" and not as the last deck's fonts.
    app->inspectorModel().reset();
    EXPECT_EQ(typography.themeFontResolution(ThemeFontRole::minor, FontRuleScope::all), "Resolves to no theme found");
}

TEST_F(RepairPageTest, RuleRowsKeepTheirIdentityAsRulesComeAndGo) {
    ASSERT_TRUE(open(mixedDeck()));
    auto typography = tab();
    RuleListModel rows(RuleListModel::Kind::fonts, typography);
    // The spies tell single insertions and removals from a full model reset. A reset would make a
    // view rebuild its rows and lose the field being typed into.
    QSignalSpy inserted(&rows, &RuleListModel::rowsInserted);
    QSignalSpy removed(&rows, &RuleListModel::rowsRemoved);
    QSignalSpy reset(&rows, &RuleListModel::modelReset);
    // Two rules share the source Arial, so their rows show the same text and differ only by id.
    // The third names a font that is not in the deck and is still accepted, with a count of 0.
    const auto first = typography.addFontRule(FontName("Arial"));
    const auto second = typography.addFontRule(FontName("Arial"));
    const auto third = typography.addFontRule(FontName("Ghost"));
    EXPECT_EQ(inserted.count(), 3);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_NE(rows.idAt(0), rows.idAt(1));
    EXPECT_EQ(rows.index(0).data().toString(), rows.index(1).data().toString());
    EXPECT_EQ(rows.index(2).data(RuleListModel::countLineRole).toString(), "0 written in directly");
    EXPECT_EQ(rows.index(0).data(RuleListModel::removeLabelRole).toString(), "Remove the rule for Arial");

    EXPECT_TRUE(rows.setData(rows.index(1), "Liberation Sans", RuleListModel::replacementRole));
    // Choosing a theme font after typing a name switches the row's caption to where the role
    // lands. The rule covers all scripts, so the caption lists three: Arial for Latin and "not
    // set" for the other two.
    EXPECT_TRUE(rows.setData(rows.index(1), static_cast<int>(ThemeFontRole::minor), RuleListModel::themeRoleRole));
    EXPECT_EQ(rows.index(1).data(RuleListModel::themeLabelRole).toString(), "Theme body font");
    EXPECT_EQ(rows.index(1).data(RuleListModel::captionRole).toString(),
              "Resolves to Latin: Arial \u00B7 Japanese and "
              "East Asian: not set \u00B7 Complex script: "
              "not set");
    // The other Arial row is still empty: the edits went to the rule behind row 1 and not to its
    // source font.
    EXPECT_EQ(rows.index(0).data(RuleListModel::replacementRole).toString(), "");

    // Removing the first rule moves the others up, so second goes from row 1 to row 0 and takes
    // its typed replacement along. A removed id gives -1.
    typography.removeFontRule(first);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(rows.rowOf(first), -1);
    EXPECT_EQ(rows.rowOf(second), 0);
    EXPECT_EQ(rows.rowOf(third), 1);
    EXPECT_EQ(rows.index(0).data(RuleListModel::replacementRole).toString(), "Liberation Sans");
    EXPECT_EQ(reset.count(), 0);
    repair().reset();
    EXPECT_EQ(rows.rowCount(), 0);
}

// The page in the window's place: the empty state, then rules added from the menu and typed into, the banner
// that comes with a conflict, and the action bar following along, every file text shown as plain text.
TEST_F(RepairPageTest, ThePageDrawsTheTypographyTabAndItsBanner) {
    // Built before a deck is open, so the view has to follow the models as they change and cannot
    // just draw what it finds at the start.
    TavolinWidgets::PresentationRepairView view(app->inspectorModel(), repair(), app->studioModel(), relay(), {});
    view.resize(1000, 800);
    view.show();
    view.activateWindow();
    // Kept for later: keyboard focus can only be judged in an active window, so the result is
    // checked next to the focus check.
    const bool active = QTest::qWaitForWindowActive(&view);
    EXPECT_FALSE(view.findChild<TavolinWidgets::PresentationEmptyView*>()->isHidden());
    EXPECT_EQ(view.windowTitle(), "Repair");

    ASSERT_TRUE(open(mixedDeck()));
    EXPECT_TRUE(view.findChild<TavolinWidgets::PresentationEmptyView*>()->isHidden());
    EXPECT_EQ(view.findChild<QLabel*>("repairTitle")->text(), "Typography");
    auto* add = view.findChild<QToolButton*>("addFontRule");
    ASSERT_TRUE(add->isEnabled());
    // Sends the signal by hand, which lets the menu fill itself without popping up. It is sent
    // again before the second pick, and the actions are fetched anew, because a refill may replace
    // them.
    add->menu()->aboutToShow();
    QStringList items;
    for (auto* action : add->menu()->actions()) items << action->text();
    EXPECT_EQ(items.front(), "Arial \u2014 5");
    add->menu()->actions().front()->trigger();
    add->menu()->aboutToShow();
    add->menu()->actions().front()->trigger();

    auto* rows = view.findChildren<TavolinWidgets::RuleRowsView*>().front();
    ASSERT_EQ(rows->rowCount(), 2);
    // The pointer is kept on purpose. Comparing it again near the end shows whether the row's
    // widget lived through all the updates.
    auto* field = rows->rowWidget(0)->findChild<QLineEdit*>("ruleReplacement");
    field->setFocus();
    QTest::keyClicks(field, "Liberation Sans");
    EXPECT_EQ(repair().fontRules().front().to, CanonicalText("Liberation Sans"));
    auto* preview = view.findChild<QPushButton*>("previewChanges");
    EXPECT_TRUE(preview->isEnabled());
    // The second Arial rule still has an empty replacement and does not count, so there is no
    // conflict yet and the preview is allowed.
    EXPECT_EQ(view.shownSection(RepairSectionKind::conflictBanner), nullptr);

    auto* second = rows->rowWidget(1)->findChild<QLineEdit*>("ruleReplacement");
    second->setFocus();
    // The conflict begins with the first letter, as "C" is already a replacement. The banner thus
    // appears in the middle of the typing, and the full "Carlito" below shows that the field was
    // not replaced while the remaining keys arrived.
    QTest::keyClicks(second, "Carlito");
    ASSERT_NE(view.shownSection(RepairSectionKind::conflictBanner), nullptr);
    EXPECT_TRUE(active);
    EXPECT_EQ(QApplication::focusWidget(), second);  // the banner took no focus
    EXPECT_EQ(second->text(), "Carlito");
    EXPECT_FALSE(preview->isEnabled());
    QLabel* banner = nullptr;
    // The section may hold other labels, so the banner's text is found by its beginning.
    for (auto* label : view.shownSection(RepairSectionKind::conflictBanner)->findChildren<QLabel*>())
        if (label->text().startsWith("Two rules")) banner = label;
    ASSERT_NE(banner, nullptr);
    // Font names come from the opened file. As plain text, markup inside a name is shown as
    // written and not interpreted by the label.
    EXPECT_EQ(banner->textFormat(), Qt::PlainText);
    EXPECT_TRUE(banner->text().contains("(Arial)"));
    EXPECT_EQ(rows->rowWidget(0)->findChild<QLineEdit*>("ruleReplacement"), field);  // rows were not rebuilt

    rows->rowWidget(1)->findChild<QToolButton*>("remove-font-rule")->click();
    // Carries out pending deleteLater() calls now, so the removed row's widgets are really gone
    // before the rows and the banner are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(view.shownSection(RepairSectionKind::conflictBanner), nullptr);
    // The remaining rule has its replacement and no rival, so the preview is offered again.
    EXPECT_TRUE(preview->isEnabled());

    view.findChild<QPushButton*>("previewChanges")->click();
    EXPECT_EQ(view.findChild<QLabel*>("repairTitle")->text(), "Review & Save");
    // The working overlay is up as soon as the click returns and goes away with the end of the
    // run, checked after the wait.
    EXPECT_FALSE(view.findChild<QWidget*>("repairWorking")->isHidden());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(view.findChild<QWidget*>("repairWorking")->isHidden());
    EXPECT_EQ(view.findChild<QLabel*>("previewStatus")->text(), "Preview ready");
    EXPECT_TRUE(view.findChild<QPushButton*>("saveRepairedCopy")->isEnabled());
}

// The "Result" of a save comes below the preview's rows. When they fill the page, the page scrolls
// down to it: the save is seen to have gone through, and "Inspect Saved Copy" is in reach.
TEST_F(RepairPageTest, ASavedCopysResultIsScrolledIntoView) {
    PresentationBuilder deck;
    // Fourteen hidden slides, all revealed below, give the review enough rows to outgrow a window
    // 560 pixels high. With fewer, the result could fit without scrolling and the test would prove
    // nothing.
    for (int number = 0; number < 14; ++number) deck.slides.push_back({.hidden = true});
    ASSERT_TRUE(open(deck));
    auto chooser = [&](const std::string& name) { return std::optional(folder / name); };
    TavolinWidgets::PresentationRepairView view(app->inspectorModel(), repair(), app->studioModel(), relay(), chooser);
    view.resize(1000, 560);
    view.show();
    std::set<std::int64_t> all;
    for (std::int64_t number = 1; number <= 14; ++number) all.insert(number);
    // Slides are numbered from 1, so the set runs from 1 to 14 and matches the deck. It is set on
    // the model directly, as the ways to choose slides are not the subject here.
    repair().setSlidesToReveal(all);
    view.findChild<QPushButton*>("previewChanges")->click();
    ASSERT_TRUE(idle());
    auto* scroller = view.findChild<QScrollArea*>("repairScroller");
    ASSERT_NE(scroller, nullptr);
    scroller->verticalScrollBar()->setValue(0);  // the user reads the preview from its top

    view.findChild<QPushButton*>("saveRepairedCopy")->click();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(repair().report().has_value());
    TavolinWidgets::FormSectionBox* result = nullptr;
    QPushButton* inspect = nullptr;
    // Maps the widget into the viewport's coordinates and asks for its whole rectangle to lie
    // inside, so a button that is half cut off does not count as in view.
    auto inView = [&](QWidget* widget) {
        return scroller->viewport()->rect().contains(
            QRect(widget->mapTo(scroller->viewport(), QPoint(0, 0)), widget->size()));
    };
    // The section is built and laid out some time after the save ends, so both pointers are looked
    // up again on each try. They are valid for the checks below once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] {
        result = view.shownSection(RepairSectionKind::savedReport);
        inspect = result ? result->findChild<QPushButton*>("inspectSavedCopy") : nullptr;
        return inspect && inView(inspect);
    }));
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);  // the page does not fit: it had to scroll
    EXPECT_TRUE(inView(result->findChild<QLabel*>("savedCopyName")));
    EXPECT_EQ(inspect->text(), "Inspect Saved Copy");
    // Any scrolling still under way ends here. Otherwise it could move the page after the bar is
    // put back to 0 and look like a second pull.
    QTest::qWait(100);  // the page has settled

    // Going back to the preview's top and through the tabs does not pull the page down again.
    scroller->verticalScrollBar()->setValue(0);
    // Leaving the review and coming back shows the same report again. Scrolling belongs to a new
    // result, so the bar must still be at 0 after the pause that gives a late scroll time to
    // happen.
    relay().setRepairPage(RepairPage::sharing);
    relay().setRepairPage(RepairPage::review);
    QTest::qWait(100);
    EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
}

// Every symbol the page shows has a picture of its own in the app.
TEST(RepairPageSymbols, EverySymbolOfThePageHasABundledPicture) {
    // These names are listed by hand, while those of the tabs and bulk entries are added from
    // their own tables below. A symbol used elsewhere on the page has to be added to this list to
    // be covered.
    std::vector<std::string> shown = {"checkmark.circle.fill",
                                      "eye",
                                      "square.and.arrow.down",
                                      "exclamationmark.triangle",
                                      "plus",
                                      "arrow.right",
                                      "paintpalette",
                                      "xmark.circle",
                                      "minus.circle",
                                      "checkmark.circle",
                                      "trash",
                                      "square.on.square",
                                      "ellipsis.circle",
                                      "arrow.triangle.merge"};
    for (const auto& tab : repairTabs) shown.push_back(tab.symbol);
    for (const auto& entry : repairBulkEntries) shown.push_back(entry.symbol);
    for (const auto& name : shown) {
        // Two separate demands: the name must be in the mapping, and the picture behind it must
        // really draw. A mapped name whose picture is not bundled would pass the first check and
        // give a null pixmap in the second.
        EXPECT_TRUE(TavolinWidgets::isMappedSymbol(name)) << name;
        EXPECT_FALSE(TavolinWidgets::bundledSymbolIcon(name).pixmap(32, 32).isNull()) << name;
    }
}

}  // namespace
