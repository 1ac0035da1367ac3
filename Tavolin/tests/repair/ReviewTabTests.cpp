// The Review & Save tab: its pure rules (titles, labels, report lines) on
// values written here, its rows and site-list actions over the real models on
// a deck built in code, and the tab itself offscreen.
#include <gtest/gtest.h>

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/ContentView.hpp>
#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/repair/FontRuleScope.hpp>
#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/SharingTab.hpp>
#include <Tavolin/repair/SiteListModel.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>
#include <TavolinWidgets/FileManager.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/repair/PresentationRepairView.hpp>
#include <TavolinWidgets/repair/ReviewSectionView.hpp>
#include <TavolinWidgets/repair/SiteListView.hpp>
#include <TavolinWidgets/repair/SlideComparisonView.hpp>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <fstream>

#include "../TestEnvironment.hpp"

namespace {

using namespace Tavolin;
using namespace PresentationModel;
using namespace PresentationTestSupport;
using TavolinTesting::waitUntil;
using Themes::FontName;
using Themes::FontScript;
using Themes::ThemeFontRole;

std::vector<std::string> texts(const std::vector<ReviewLine>& lines) {
    std::vector<std::string> result;
    for (const auto& line : lines) result.push_back(line.text);
    return result;
}

TEST(ReviewRules, RuleTitlesNameRoleScriptSourceAndDestination) {
    const std::set<FontScript> allSlots = scripts(FontRuleScope::all);
    const std::vector<std::pair<RepairRule, std::string>> cases{
        {{RepairRule::BulkFont{TypographyRole::heading, TypographyScript::western, std::nullopt,
                               FontDestination::theme(ThemeFontRole::major)}},
         "Headings · Latin · All fonts → Theme headings font"},
        {{RepairRule::BulkFont{TypographyRole::body, TypographyScript::japanese,
                               FontDestination::named(FontName("MS Gothic")),
                               FontDestination::named(FontName("Noto"))}},
         "Body · Japanese · MS Gothic → Noto"},
        {{RepairRule::BulkLanguage{TypographyRole::other, TypographyScript::western, Themes::LanguageTag("en-GB")}},
         "Unclassified text · English → en-GB"},
        {{RepairRule::ReplaceFont{FontName("Arial"), FontDestination::named(FontName("Liberation Sans")), allSlots}},
         "Arial → Liberation Sans"},
        {{RepairRule::ReplaceFont{
             FontName("Arial"), FontDestination::theme(ThemeFontRole::minor), {FontScript::latin}}},
         "Arial → Theme body font (Latin)"},
        {{RepairRule::ReplaceFont{FontName("Arial"), FontDestination::named(FontName("B")), {FontScript::eastAsian}}},
         "Arial → B (Japanese and East Asian)"},
        {{RepairRule::ReplaceFont{
             FontName("Arial"), FontDestination::named(FontName("B")), {FontScript::complexScript}}},
         "Arial → B (Complex script)"},
        {{RepairRule::ReplaceFont{
             FontName("Arial"), FontDestination::named(FontName("B")), {FontScript::latin, FontScript::eastAsian}}},
         "Arial → B (All scripts)"},
        {{RepairRule::ReplaceLanguage{Themes::LanguageTag("en-US"), Themes::LanguageTag("en-GB")}}, "en-US → en-GB"},
        {{RepairRule::NormalizeFontsToTheme{}}, "Point literal fonts at the theme"},
    };
    for (const auto& [rule, title] : cases) EXPECT_EQ(ruleTitle(rule), title);
}

TEST(ReviewRules, SlotLabelsPartLabelsAndLocations) {
    using Slot = ThemeSlotChange::Slot;
    EXPECT_EQ(slotLabel(Slot::font(ThemeFontRole::minor, FontScript::latin)), "Body — Latin");
    EXPECT_EQ(slotLabel(Slot::font(ThemeFontRole::major, FontScript::complexScript)), "Heading — Complex script");
    EXPECT_EQ(slotLabel(Slot::font(ThemeFontRole::major, FontScript::symbol)), "Other font slot");
    EXPECT_EQ(slotLabel(Slot::supplemental(ThemeFontRole::minor, CanonicalText("Jpan"))), "Theme body font · Jpan");
    EXPECT_EQ(slotLabel(Slot::color(Themes::ThemeColorSlot::followedHyperlink)), "Followed Hyperlink");

    EXPECT_EQ(partLabel(PresentationLocation::wholePart(PresentationPartKind::notesSlide, 4)), "Notes for slide 4");
    EXPECT_EQ(partLabel(PresentationLocation::wholePart(PresentationPartKind::theme, 2)), "Shape defaults (theme 2)");
    EXPECT_EQ(partLabel(PresentationLocation::wholePart(PresentationPartKind::presentation, 1)),
              "Presentation defaults");

    // No grouping separator in the offset, whatever the locale.
    const TypographySite site{CanonicalText("ppt/slides/slide1.xml"), 1534, CanonicalText("Arial"),
                              CanonicalText("typeface")};
    EXPECT_EQ(locationText(site), "ppt/slides/slide1.xml · typeface @1534");

    const auto master = [](std::vector<std::vector<std::int64_t>> layouts) {
        MasterOutline outline;
        for (auto& slides : layouts) outline.layouts.push_back({1, std::nullopt, std::nullopt, std::move(slides)});
        return outline;
    };
    EXPECT_EQ(comparisonPages({master({{5, 2}}), master({{1, 2}})}), (std::vector<std::int64_t>{1, 2, 5}));
    EXPECT_TRUE(comparisonPages({master({{}})}).empty());
}

TEST(ReviewRules, SavedReportLines) {
    const auto removal = [](std::int64_t index, std::size_t parts) {
        MasterRemovalEffect effect{index, CanonicalText("Old"), {}, std::nullopt, false};
        for (std::size_t part = 0; part < parts; ++part)
            effect.removedParts.push_back(CanonicalText("ppt/part" + std::to_string(part) + ".xml"));
        return effect;
    };
    const std::string footnote =
        "Everything this repair did not touch was copied through unchanged. The original file was not modified.";

    RepairReport copy{.preview = {}, .wasCopy = true, .changedParts = {}};
    EXPECT_EQ(texts(savedReportLines(copy)),
              std::vector<std::string>{"Nothing matched — the saved file is an untouched copy of the original."});

    RepairReport properties{
        .preview = {.propertyEffects = {PropertyEffect{}, PropertyEffect{}}}, .wasCopy = false, .changedParts = {}};
    EXPECT_EQ(texts(savedReportLines(properties)),
              (std::vector<std::string>{"Saved a repaired copy.", "2 document properties updated.", footnote}));

    MasterMergeEffect merge;
    merge.removal = removal(3, 2);
    RepairReport masters{.preview = {.masterRemovalEffects = {removal(2, 3)}, .masterMergeEffects = {merge}},
                         .wasCopy = false,
                         .changedParts = {}};
    const auto lines = savedReportLines(masters);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "2 slide masters removed, and 5 parts with them.");
    EXPECT_EQ(lines[1].symbol, "trash");
}

/// Arial written by hand into five runs of one slide.
PresentationBuilder arialDeck() {
    PresentationBuilder deck;
    SlideSpec slide;
    for (int run = 0; run < 5; ++run)
        slide.shapes.push_back(
            ShapeSpec::textBox({RunSpec{.text = "Direct " + std::to_string(run), .latin = "Arial"}}));
    deck.slides.push_back(slide);
    return deck;
}

class ReviewTabTest : public TavolinTesting::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        app = std::make_unique<TavolinApp>(InspectionServices::engine(), folder / "data");
        // As in the window: a newly inspected file resets the repair model.
        content = std::make_unique<ContentView>(app->libraryModel(), app->inspectorModel(), app->repairModel(),
                                                app->studioModel(), app->commandRelay());
        page = std::make_unique<RepairPageModel>(app->inspectorModel(), app->repairModel(), app->studioModel(),
                                                 app->commandRelay());
        tab = std::make_unique<ReviewTab>(*page);
    }

    bool openDeck() {
        auto& inspector = app->inspectorModel();
        inspector.open(arialDeck().writeTo(folder / "Deck.pptx"));
        return waitUntil([&] { return !inspector.isLoading(); }) && inspector.inventory();
    }
    bool previewed() {
        return waitUntil([&] { return !repair().isWorking(); }) && repair().preview();
    }
    RepairModel& repair() { return app->repairModel(); }
    /// The text boxes' text has no role: Arial there, in Latin script, to Liberation Sans. The engine lists the
    /// single values only of these bulk mappings.
    static constexpr const char* arialTitle = "Unclassified text · Latin · Arial → Liberation Sans";
    void mapArial() {
        TypographyDraft draft;
        draft.fonts[{TypographyRole::other, TypographyScript::western}] =
            FontDestination::named(FontName("Liberation Sans"));
        draft.source = FontDestination::named(FontName("Arial"));
        repair().setTypography(draft, nullptr);
    }
    /// The repair view of the window, shown, with the preview of the current drafts made; null if none came.
    std::unique_ptr<TavolinWidgets::PresentationRepairView> previewedView() {
        auto view = std::make_unique<TavolinWidgets::PresentationRepairView>(
            app->inspectorModel(), repair(), app->studioModel(), app->commandRelay(),
            [this](const std::string& name) { return std::optional(folder / name); });
        view->resize(900, 900);
        view->show();
        view->pageModel().startPreview();
        return previewed() ? std::move(view) : nullptr;
    }
    const ReviewRow* row(const std::string& text) {
        rows = tab->rows();
        for (const auto& shown : rows)
            if (shown.line.text == text) return &shown;
        return nullptr;
    }

    std::unique_ptr<TavolinApp> app;
    std::unique_ptr<ContentView> content;
    std::unique_ptr<RepairPageModel> page;
    std::unique_ptr<ReviewTab> tab;
    std::vector<ReviewRow> rows;
};

TEST_F(ReviewTabTest, RowsOfAPreviewKeepTheirOrderAndConditions) {
    auto& repair = this->repair();
    const auto kindsAndTexts = [&] {
        std::vector<std::string> shown;
        for (const auto& row : tab->rows())
            shown.push_back(row.line.text + (row.line.trailing.empty() ? "" : " | " + row.line.trailing));
        return shown;
    };
    EXPECT_EQ(kindsAndTexts(), std::vector<std::string>{ReviewTab::hint});

    const auto slide = PresentationLocation::wholePart(PresentationPartKind::slide, 1);
    const RepairRule languages{RepairRule::ReplaceLanguage{Themes::LanguageTag("en-US"), Themes::LanguageTag("fr-FR")}};
    const RepairRule normalize{RepairRule::NormalizeFontsToTheme{}};
    // An effect counting nothing has no row; a preview changing nothing but holding skips ends with the skips and the
    // note.
    repair.setPreview(RepairPreview{
        .effects = {{languages, {{slide, 0}}}, {normalize, {}}},
        .revealedSlides = {},
        .normalizationSkips = {{NormalizationSkip::Reason::symbolSlot, std::nullopt, 1200}},
        .unclassifiedSites = std::vector<TypographySite>{},
    });
    repair.setNotice("Master 2 is leaving, so the theme change to Brand was taken off.");
    EXPECT_EQ(kindsAndTexts(), (std::vector<std::string>{
                                   std::string(ReviewTab::classifyTitle),
                                   "— — symbol slot has no theme reference | " + formatCount(1200),
                                   ReviewTab::nothingMatches,
                                   "Master 2 is leaving, so the theme change to Brand was taken off.",
                               }));

    // Link effects count, so there is no "Nothing … matches" row; the effects keep their order.
    repair.setNotice(std::nullopt);
    repair.setPreview(RepairPreview{
        .effects = {{languages,
                     {{slide, 2}, {PresentationLocation::wholePart(PresentationPartKind::slideLayout, 3), 1}}}},
        .themeEffects = {{1,
                          {2, 3},
                          {{ThemeSlotChange::Slot::font(ThemeFontRole::minor, FontScript::latin), CanonicalText(""),
                            CanonicalText("Aptos")}}}},
        .linkEffects = {LinkEffect{}},
        .revealedSlides = {4},
    });
    rows = tab->rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line.text, "en-US → fr-FR");
    EXPECT_EQ(rows[0].line.trailing, "3 places");
    EXPECT_EQ(texts(rows[0].details), (std::vector<std::string>{"Slide 1", "Layout 3"}));
    EXPECT_EQ(rows[1].line.text, "Master 1 theme");
    EXPECT_EQ(rows[1].details[0].trailing, "— → Aptos");
    EXPECT_EQ(rows[1].details[1].text, "This theme is shared, so it changes Master 2, 3 too.");
    EXPECT_EQ(rows[2].line.text, "Show Slide 4 in the slide show");
    EXPECT_EQ(rows[3].line.symbol, "arrow.up.right");
}

// Every change the plan writes has a row: a plan holding only a link retarget and property edits
// shows them, the old value before the new one, and a cleared property as a dash.
TEST_F(ReviewTabTest, LinkAndPropertyChangesHaveRowsOfTheirOwn) {
    PresentationBuilder deck;
    SlideSpec slide;
    slide.shapes.push_back(ShapeSpec::textBox({RunSpec{.text = "Site", .hyperlink = "https://old.example/"}}));
    deck.slides.push_back(slide);
    deck.coreProperties = std::map<std::string, std::string>{{"dc:title", "Q3"}, {"dc:creator", "Ann"}};
    auto& inspector = app->inspectorModel();
    inspector.open(deck.writeTo(folder / "Links.pptx"));
    ASSERT_TRUE(waitUntil([&] { return !inspector.isLoading(); }) && inspector.inventory());
    ASSERT_EQ(inspector.externalLinks().size(), 1u);

    SharingTab sharing(repair());
    sharing.setLinkAddress(sharing.addLinkChange(inspector.externalLinks().front()), "https://new.example/");
    sharing.setPropertyText(DocumentProperties::Field::title, "Q4");
    sharing.setPropertyText(DocumentProperties::Field::creator, "");
    page->startPreview();
    ASSERT_TRUE(previewed());
    std::vector<std::string> shown;
    for (const auto& row : tab->rows()) shown.push_back(row.line.text + " | " + row.line.trailing);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         std::string(ReviewTab::compareTitle) + " | ",
                         "Slide 1 \u2014 https://old.example/ | \u2192 https://new.example/",
                         "Author | Ann \u2192 \u2014",
                         "Title | Q3 \u2192 Q4",
                     }));
}

TEST_F(ReviewTabTest, MergeRowsMarkTheSlidesThatFallBack) {
    MasterMergeEffect merge{2,
                            1,
                            CanonicalText("Old"),
                            CanonicalText("New"),
                            {{4, 1, 2, CanonicalText("A"), CanonicalText("B"), LayoutMatch::fallback},
                             {5, 1, 2, CanonicalText("C"), CanonicalText("C"), LayoutMatch::layoutType},
                             {9, 1, 2, CanonicalText("D"), CanonicalText("B"), LayoutMatch::fallback}},
                            {2,
                             CanonicalText("Old"),
                             {CanonicalText("ppt/slideMasters/slideMaster2.xml")},
                             CanonicalText("ppt/theme/theme2.xml"),
                             true}};
    repair().setPreview(RepairPreview{.masterMergeEffects = {merge}});
    const auto row = tab->rows().at(0);
    EXPECT_EQ(row.line.text, "Master 2 folded into Master 1");
    EXPECT_EQ(row.line.trailing, "3 slides move");
    ASSERT_EQ(row.details.size(), 7u);
    EXPECT_EQ(row.details[0].symbol, "questionmark.circle");
    EXPECT_EQ(row.details[0].style, ReviewStyle::warning);
    EXPECT_EQ(row.details[1].symbol, "arrow.right");
    EXPECT_EQ(row.details[3].text, "ppt/slideMasters/slideMaster2.xml");
    EXPECT_EQ(row.details[4].text,
              "Its theme stays in the file — something else still uses it (ppt/theme/theme2.xml).");
    EXPECT_EQ(row.details[6].text,
              "Slide 4, 9: the target master has no layout of the same kind, so these keep their own formatting and "
              "lose what they inherited from the layout.");
}

TEST_F(ReviewTabTest, PreviewExcludeSaveAndInspectTheCopy) {
    ASSERT_TRUE(openDeck());
    mapArial();
    page->startPreview();
    ASSERT_TRUE(previewed());
    const auto* effect = row(arialTitle);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->line.trailing, "5 places");
    ASSERT_TRUE(row(ReviewTab::changesTitle));
    const auto sites = *repair().preview()->typographySites;
    ASSERT_EQ(sites.size(), 5u);
    EXPECT_TRUE(QRegularExpression("^ppt/slides/slide1\\.xml · \\S+ @\\d+$")
                    .match(QString::fromStdString(locationText(sites[2])))
                    .hasMatch());

    // Excluding a site twice keeps one entry; each time the preview is discarded and run again.
    tab->excludeSite(sites[2]);
    EXPECT_FALSE(repair().preview());
    ASSERT_TRUE(previewed());
    tab->excludeSite(sites[2]);
    ASSERT_TRUE(previewed());
    EXPECT_EQ(repair().excludedTypographySites().size(), 1u);
    EXPECT_EQ(row(arialTitle)->line.trailing, "4 places");
    EXPECT_TRUE(row(ReviewTab::restoreTitle));

    page->chooseDestination = [&](const std::string& name) { return std::optional(folder / name); };
    page->startSave();
    ASSERT_TRUE(waitUntil([&] { return !repair().isWorking(); }) && repair().report());
    const auto lines = texts(savedReportLines(*repair().report()));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Saved a repaired copy.");
    EXPECT_EQ(lines[1], "Saved. 4 places changed in 1 part.");
    EXPECT_EQ(page->pageSections().back().kind, RepairSectionKind::savedReport);

    const auto copy = *repair().savedCopyURL();
    tab->inspectSavedCopy();
    ASSERT_TRUE(waitUntil([&] { return app->inspectorModel().url() == copy && !app->inspectorModel().isLoading(); }));
    EXPECT_FALSE(repair().report());
    EXPECT_TRUE(repair().excludedTypographySites().empty());
    EXPECT_TRUE(repair().fontRules().empty());
}

TEST_F(ReviewTabTest, RolesAndRestoreAreDraftsThatStartTheNextPreview) {
    ASSERT_TRUE(openDeck());
    const TypographySite site{CanonicalText("ppt/slides/slide1.xml"), 10, CanonicalText("Arial"),
                              CanonicalText("typeface")};
    SiteListModel model(repair(), {site}, SiteListModel::Mode::classify);
    const auto title = [&] { return model.data(model.index(0), SiteListModel::roleTitleRole).toString(); };
    EXPECT_EQ(title(), "Unclassified text");

    tab->setRole(TypographyRole::heading, site);
    EXPECT_EQ(title(), "Headings");
    ASSERT_TRUE(previewed());
    tab->setRole(TypographyRole::other, site);  // stored, not removed
    EXPECT_EQ(repair().roleOverrides().at(site), TypographyRole::other);
    EXPECT_EQ(title(), "Unclassified text");
    ASSERT_TRUE(previewed());

    tab->excludeSite(site);
    ASSERT_TRUE(previewed());
    tab->restoreExcludedLocations();
    EXPECT_EQ(app->commandRelay().repairPage(), RepairPage::review);
    ASSERT_TRUE(previewed());
    EXPECT_TRUE(repair().excludedTypographySites().empty());
    EXPECT_EQ(repair().roleOverrides().size(), 1u);
}

TEST_F(ReviewTabTest, TheTabShowsTheListsAndTheReportAndCopiesALocation) {
    ASSERT_TRUE(openDeck());
    mapArial();
    const auto shownView = previewedView();
    ASSERT_TRUE(shownView);
    auto& view = *shownView;
    auto* list = view.findChild<TavolinWidgets::SiteListView*>("changesList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->siteModel()->rowCount(), 5);
    // Places read as the audit page names them, not as bytes of a part.
    EXPECT_EQ(list->model()->index(0, 0).data(SiteListModel::locationRole).toString(), "Slide 1 \u00b7 TextBox");
    EXPECT_LE(list->sizeHint().height(), TavolinWidgets::SiteListView::maximumHeight);
    list->copyLocation(list->model()->index(0, 0));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), locationText(list->siteModel()->site(0)));
    EXPECT_TRUE(repair().preview());  // copying changes nothing

    // "Exclude" clicked in the list: the list that ran the click is replaced once the new preview is stored.
    list->parentWidget()->show();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect control = TavolinWidgets::SiteListView::controlRect(
        first, list->controlTitle(list->model()->index(0, 0)), list->fontMetrics());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, control.center());
    EXPECT_EQ(repair().excludedTypographySites().size(), 1u);
    ASSERT_TRUE(previewed());
    // The old list goes once the click has returned; the new one comes folded, without the excluded site.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // as the app's own event loop does
        return view.findChildren<TavolinWidgets::SiteListView*>("changesList").size() == 1;
    }));
    auto* shown = view.findChild<TavolinWidgets::SiteListView*>("changesList");
    EXPECT_EQ(shown->siteModel()->rowCount(), 4);
    EXPECT_FALSE(shown->isVisibleTo(&view));

    view.pageModel().startSave();
    ASSERT_TRUE(waitUntil([&] { return view.findChild<QPushButton*>("inspectSavedCopy") != nullptr; }));
    auto* name = view.findChild<QLabel*>("savedCopyName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Deck (repaired).pptx");
    // No application with that identity on a test machine: the row holds the other two buttons.
    QStringList buttons;
    for (auto* button : view.findChild<QWidget*>("savedCopyActions")->findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"Show in File Manager", "Inspect Saved Copy"}));
}

TEST_F(ReviewTabTest, UnfoldingCompareSlidesRendersTheSlideWithThePreviewProgram) {
    ASSERT_TRUE(openDeck());
    mapArial();
    const auto shownView = previewedView();
    ASSERT_TRUE(shownView);
    auto& view = *shownView;
    auto* compare = view.findChild<QWidget*>("compareSlides");
    ASSERT_TRUE(compare);
    EXPECT_FALSE(compare->findChild<TavolinWidgets::SlideComparisonView*>()) << "made only when unfolded";
    qobject_cast<TavolinWidgets::DisclosureGroup*>(compare->parentWidget())->setExpanded(true);
    auto* shown = compare->findChild<TavolinWidgets::SlideComparisonView*>();
    ASSERT_TRUE(shown);

    const auto& comparison = shown->comparison();
    EXPECT_EQ(comparison.original(), app->inspectorModel().url());
    EXPECT_EQ(comparison.plan(), repair().buildPlan());
    EXPECT_EQ(comparison.fingerprint(), repair().previewedFingerprint());
    EXPECT_EQ(comparison.pages(), comparisonPages(app->inspectorModel().masters()));
    // The real preview program, built beside the tests, renders both copies.
    ASSERT_TRUE(waitUntil([&] { return comparison.pair() || comparison.failed(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(comparison.pair());
    EXPECT_FALSE(comparison.pair()->first.data.empty());
    EXPECT_TRUE(shown->findChild<QLabel*>("comparisonSummary")->isVisible());
}

}  // namespace

namespace {

// "Open in PowerPoint" is offered only when a desktop entry with that identity is installed.
TEST_F(ReviewTabTest, TheApplicationIsFoundByItsDesktopEntry) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "share").string()));
    EXPECT_FALSE(TavolinWidgets::applicationFor("com.microsoft.Powerpoint"));
    std::filesystem::create_directories(folder / "share" / "applications");
    std::ofstream(folder / "share" / "applications" / "com.microsoft.Powerpoint.desktop") << "[Desktop Entry]\n";
    const auto found = TavolinWidgets::applicationFor("com.microsoft.Powerpoint");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "com.microsoft.Powerpoint.desktop");
    saved.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
