// The overview, audit, fonts and language pages in the window, offscreen over
// the real engine, on a deck of two masters whose themes differ.
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/form/DetailRowList.hpp>
#include <TavolinWidgets/form/DisclosureGroup.hpp>
#include <TavolinWidgets/form/FormSectionBox.hpp>
#include <TavolinWidgets/form/LabeledRow.hpp>
#include <TavolinWidgets/presentation/AuditStatusLabel.hpp>
#include <TavolinWidgets/presentation/OccurrenceTree.hpp>
#include <TavolinWidgets/presentation/PresentationAuditView.hpp>
#include <TavolinWidgets/presentation/PresentationEmptyView.hpp>
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>
#include <TavolinWidgets/presentation/PresentationLanguageView.hpp>
#include <TavolinWidgets/presentation/PresentationOverviewView.hpp>
#include <TavolinWidgets/presentation/TypographyInventoryView.hpp>

#include "../TestEnvironment.hpp"

#include <Tavolin/form/DetailRowModel.hpp>
#include <Tavolin/presentation/LanguageListModel.hpp>
#include <Tavolin/presentation/OccurrenceTreeModel.hpp>

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;
using TavolinTesting::waitUntil;
using TavolinWidgets::MainWindow;

class InspectionPagesTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // Two masters whose themes differ in both schemes; a hidden slide on each; Japanese and English runs, a
    // font no computer has whose name looks like markup.
    std::filesystem::path twoMastersDeck() {
        using namespace PresentationTestSupport;
        // The builder already has one master, so adding one makes two. The second differs by a
        // changed accent color and by its heading font and font scheme name, enough for both
        // schemes to be reported.
        PresentationBuilder builder;
        MasterSpec second;
        second.theme.name = "Brand";
        second.theme.colors = {{"accent1", "FF6600"}};
        second.theme.fontSchemeName = "Brand Fonts";
        second.theme.major = {"Georgia", "", "", {}};
        builder.masters.push_back(second);
        SlideSpec first;
        // Both runs share one paragraph. The second carries the only missing font, so that font
        // has a single place: slide 1, paragraph 1, with "Quarter" as its preview.
        first.shapes.push_back(ShapeSpec::textBox({{.text = "\u56DB\u534A\u671F", .lang = "ja-JP"},
                                                   {.text = "Quarter", .latin = "<b>Nowhere Sans", .lang = "en-US"}}));
        first.hidden = true;
        SlideSpec other{.layout = 3};
        other.shapes.push_back(ShapeSpec::textBox({{.text = "Summary", .lang = "en-US"}}));
        other.hidden = true;
        // Three slides with the first two hidden; the last is a plain one, so the total and the
        // hidden count can't be confused.
        builder.slides = {first, other, SlideSpec{}};
        return builder.writeTo(folder / "Two masters.pptx");
    }

    bool open(TavolinApp& app, const std::filesystem::path& url) {
        app.inspectorModel().open(url);
        // Checking the inventory too makes a failed read stop the test here instead of at some
        // missing widget later.
        return waitUntil([&] { return !app.inspectorModel().isLoading(); }) && app.inspectorModel().inventory();
    }

    template <class Page>
    static Page* shownPage(MainWindow& window) {
        // A replaced page may still be waiting for deletion, and findChild would return it as
        // readily as the new one. Running the pending deletions first leaves the page that is on
        // show, or null if there is none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<Page*>();
    }

    // "title value" of each row of a section built from a FormSection.
    static std::string rowsOf(QWidget& parent, const char* name) {
        QStringList rows;
        auto* box = parent.findChild<TavolinWidgets::FormSectionBox*>(name);
        // A missing section gives a readable text, so the comparison fails with a message instead
        // of a crash on a null pointer.
        if (!box || !box->rowModel()) return "no such section";
        const auto* model = box->rowModel();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString() + " " +
                        model->index(row, 0).data(DetailRowModel::valuesRole).toStringList().join(" ");
        return rows.join(" | ").toStdString();
    }

    // "label: value" of every labelled row in a section.
    static std::string labelledRows(QWidget& section) {
        QStringList rows;
        // A row's value can be a status label or a plain label, and the status type is tried
        // first. A value of another type leaves the part after the colon empty.
        for (auto* row : section.findChildren<TavolinWidgets::LabeledRow*>()) {
            QString value;
            if (auto* status = qobject_cast<TavolinWidgets::AuditStatusLabel*>(row->value()))
                value = status->text();
            else if (auto* label = qobject_cast<QLabel*>(row->value()))
                value = label->text();
            rows << row->label() + ": " + value;
        }
        return rows.join(" | ").toStdString();
    }
};

TEST_F(InspectionPagesTest, TheOverviewShowsTheCountsThemesAndAuditOfATwoMastersDeck) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    app.commandRelay().setSelection(SidebarSelection::presentationOverview);
    // Nothing is open yet, so the page holds the empty view; its title is already set.
    auto* page = shownPage<TavolinWidgets::PresentationOverviewView>(window);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->findChild<TavolinWidgets::PresentationEmptyView*>(), nullptr);
    EXPECT_EQ(page->windowTitle(), "Presentation");

    ASSERT_TRUE(open(app, twoMastersDeck()));
    // Look the page up again after the open: the earlier pointer may belong to a widget that has
    // been replaced.
    page = shownPage<TavolinWidgets::PresentationOverviewView>(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>("overviewFileName")->text(), "Two masters.pptx");
    // A file name may contain tags, and a label left to detect its format could render them.
    EXPECT_EQ(page->findChild<QLabel*>("overviewFileName")->textFormat(), Qt::PlainText);
    // The counts follow from the deck: three slides, two masters, one font that is not installed
    // and two hidden slides.
    EXPECT_EQ(rowsOf(*page, "atAGlance"), "Slides 3 | Slide Masters 2 | Missing Fonts 1 | Hidden Slides 2");
    auto* more = page->findChild<TavolinWidgets::DisclosureGroup*>("moreAboutThisFile");
    ASSERT_NE(more, nullptr);
    // The group starts folded, yet its content already exists and can be read without opening it.
    EXPECT_FALSE(more->isExpanded());
    auto* moreList = qobject_cast<TavolinWidgets::DetailRowList*>(more->content());
    ASSERT_NE(moreList, nullptr);
    EXPECT_EQ(moreList->model()->rowCount(), 11);

    // Theme rows: names as plain text, install buttons off while no Office library is connected.
    auto* themes = page->findChild<QWidget*>("themes");
    // Both buttons share one object name, so they are told apart by position, and for assistive
    // tools by an accessible name that includes the master.
    const auto installs = themes->findChildren<QToolButton*>("installTheme");
    ASSERT_EQ(installs.size(), 2);
    EXPECT_FALSE(installs[0]->isEnabled());
    EXPECT_EQ(installs[1]->accessibleName(), "Install Master 2 to Office Library");
    QStringList themeTexts;
    // The format is checked on each label of the section, as theme and font names come from the
    // file and are not known in advance.
    for (auto* label : themes->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        themeTexts << label->text();
    }
    EXPECT_TRUE(themeTexts.contains("Brand") && themeTexts.contains("Master 2") && themeTexts.contains("Georgia"));
    EXPECT_TRUE(themeTexts.contains(PresentationOverview::connectFooter));

    EXPECT_EQ(labelledRows(*page->findChild<QWidget*>("auditChecks")),
              "Missing Fonts: 1 finding | Direct Formatting: 1 finding | Language: Not evaluated | "
              "Theme Consistency: 1 finding");

    page->findChild<QPushButton*>("reviewFindings")->click();
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::presentationAudit);
}

// Counts the contents each presentation page puts in place: every build or rebuild adds one.
class PageBuilds : public QObject {
public:
    // A filter on the application sees the events of its widgets, including pages made later, so
    // no page has to be known beforehand. Counting lasts as long as this object does.
    PageBuilds() { qApp->installEventFilter(this); }
    ~PageBuilds() override { qApp->removeEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event type is tested first, which is what makes the cast to QChildEvent valid.
        // Children that are not widgets, such as layouts, are left out, and so are parents other
        // than the two pages.
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType() &&
            (qobject_cast<TavolinWidgets::PresentationOverviewView*>(watched) ||
             qobject_cast<TavolinWidgets::PresentationAuditView*>(watched)))
            ++count;
        // The events are just watched; returning true would keep them from the widgets.
        return false;
    }
};

// An open's results change most values a page shows; the page on screen is built once for all
// of them (not once per value, which held the window up on a large deck), and a page shown
// later is built from the same results.
TEST_F(InspectionPagesTest, AnOpensResultsBuildThePageOnScreenOnceAndLaterPagesShowTheSameDeck) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // The second round starts with the first deck's results still in the model, so a fresh open
    // and a reopen are both measured.
    for (const auto shown : {SidebarSelection::presentationOverview, SidebarSelection::presentationAudit}) {
        SCOPED_TRACE(static_cast<int>(shown));
        app.commandRelay().setSelection(shown);
        app.inspectorModel().open(twoMastersDeck());  // the page shown while it loads stays until the results
        // Counting starts after the page switch and the start of the open, so the builds these
        // cause are not included.
        PageBuilds builds;
        ASSERT_TRUE(waitUntil([&] { return !app.inspectorModel().isLoading(); }));
        // 0 would mean that the page missed the results, and 2 or more that it was rebuilt for
        // single values.
        EXPECT_EQ(builds.count, 1);
    }

    app.commandRelay().setSelection(SidebarSelection::presentationOverview);
    auto* overview = shownPage<TavolinWidgets::PresentationOverviewView>(window);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->findChild<QLabel*>("overviewFileName")->text(), "Two masters.pptx");
    EXPECT_EQ(labelledRows(*overview->findChild<QWidget*>("auditChecks")),
              "Missing Fonts: 1 finding | Direct Formatting: 1 finding | Language: Not evaluated | "
              "Theme Consistency: 1 finding");
    // The fonts page was not on screen during either open, so what it lists must come from the
    // model's present state and not from signals it heard.
    app.commandRelay().setSelection(SidebarSelection::presentationFonts);
    auto* fonts = shownPage<TavolinWidgets::PresentationFontsView>(window);
    ASSERT_NE(fonts, nullptr);
    auto* fontList = fonts->findChild<TavolinWidgets::OccurrenceTree*>("fontList");
    ASSERT_NE(fontList, nullptr);
    QStringList fontNames;
    // The names are collected so that a failure can print the whole list.
    for (int row = 0; row < fontList->model()->rowCount(); ++row)
        fontNames << fontList->model()->index(row, 0).data().toString();
    EXPECT_TRUE(fontNames.contains("<b>Nowhere Sans")) << fontNames.join(", ").toStdString();
}

TEST_F(InspectionPagesTest, TheAuditShowsTheThemeDifferenceAndFindingsThatOpenOntoTheirPlaces) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, twoMastersDeck()));
    app.commandRelay().setSelection(SidebarSelection::presentationAudit);
    auto* page = shownPage<TavolinWidgets::PresentationAuditView>(window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), "Audit");

    // One row per pair of masters that differ, with the aspects as its value.
    EXPECT_EQ(labelledRows(*page->findChild<QWidget*>("themeConsistency")),
              "Master 2 differs from Master 1: Color scheme, Font scheme");
    EXPECT_EQ(labelledRows(*page->findChild<QWidget*>("languageConformance")), "");  // a status line instead
    // No language has been marked, so the section holds a status and no rows.
    EXPECT_EQ(page->findChild<QWidget*>("languageConformance")->findChild<TavolinWidgets::AuditStatusLabel*>()->text(),
              "Not evaluated");
    // The status's icon sits beside its text however wide the row is.
    auto* status = page->findChild<QWidget*>("languageConformance")->findChild<TavolinWidgets::AuditStatusLabel*>();
    auto* statusIcon = status->findChild<QLabel*>("auditStatusIcon");
    ASSERT_NE(statusIcon, nullptr);
    QLabel* statusText = nullptr;
    // The text label is found as the one that is not the icon.
    for (auto* label : status->findChildren<QLabel*>())
        if (label != statusIcon) statusText = label;
    // In a narrow row the icon and text would be close anyway. The distance is meaningful once the
    // layout has given the label room to spread them.
    ASSERT_TRUE(waitUntil([&] { return status->width() > 400; }));
    // Measured from the icon's right edge to the text's left edge, in the coordinates of the label
    // that holds both.
    EXPECT_LE(statusText->x() - statusIcon->geometry().right(), 12);

    auto* missing = page->findChild<QWidget*>("fontAvailability")->findChild<TavolinWidgets::OccurrenceTree*>();
    ASSERT_NE(missing, nullptr);
    auto* rows = missing->model();
    ASSERT_EQ(rows->rowCount(), 1);
    const QModelIndex font = rows->index(0, 0);
    EXPECT_EQ(font.data().toString(), "<b>Nowhere Sans");
    // The height is taken before unfolding, since the list has to grow itself to make room for its
    // places.
    const int folded = missing->height();
    missing->expand(font);
    EXPECT_GT(missing->height(), folded);  // the list grows to show the places
    // The font is used by a single run, so there is one place and no closing line for others.
    ASSERT_EQ(rows->rowCount(font), 1);
    EXPECT_EQ(rows->index(0, 0, font).data().toString().toStdString(), "Slide 1 \u00B7 TextBox \u00B7 Paragraph 1");
    // The caption is the run's own text, which lets a user recognise the place without opening the
    // slide.
    EXPECT_EQ(rows->index(0, 0, font).data(OccurrenceTreeModel::captionRole).toString().toStdString(), "Quarter");
}

TEST_F(InspectionPagesTest, MarkingJapaneseRerunsTheAuditOffTheGUIThreadAndFlipsTheFooterAndTheAuditSectionTogether) {
    TavolinApp app(InspectionServices::engine(), folder);
    ASSERT_TRUE(open(app, twoMastersDeck()));
    auto& model = app.inspectorModel();
    // The two views share the model and sit outside any window, so both exist at once; they can be
    // compared at the same moment, which the pages of the sidebar would not allow.
    TavolinWidgets::PresentationLanguageView languages(model, app.commandRelay());
    TavolinWidgets::PresentationAuditView audit(model, app.commandRelay());
    ASSERT_NE(languages.list(), nullptr);
    EXPECT_EQ(languages.footer(), TypographyInventory::unmarkedFooter);

    // The section is looked up on each call, as a new result may replace its widgets. It yields
    // the status text if there is one, otherwise the first finding, otherwise an empty text.
    const auto languageSection = [&audit] {
        auto* section = audit.findChild<QWidget*>("languageConformance");
        if (auto* status = section->findChild<TavolinWidgets::AuditStatusLabel*>()) return status->text();
        auto* findings = section->findChild<TavolinWidgets::OccurrenceTree*>();
        return findings ? findings->model()->index(0, 0).data().toString() : QString();
    };
    EXPECT_EQ(languageSection(), "Not evaluated");

    auto* rows = languages.rows();
    // The row is found by its tag, so the test does not depend on the order of the languages; -1
    // stops it if the tag is missing.
    int japanese = -1;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row).data().toString() == "ja-JP") japanese = row;
    ASSERT_GE(japanese, 0);
    // The toggle returns before the audit is rerun: the page says it is checking, the window
    // shows it is busy, and the footer and the audit section flip together when the result
    // arrives, to the audit the engine gives for those marks.
    MainWindow window(app);
    auto* busy = window.findChild<QProgressBar*>("openProgress");
    ASSERT_NE(busy, nullptr);
    std::vector<QString> footerWithSection;
    // Footer and section are stored as one text, so a mixed state would show up as a wrong entry.
    // Qt calls slots in the order of their connection, and this one is connected after both views
    // were made.
    QObject::connect(&model, &InspectorModel::summaryChanged,
                     [&] { footerWithSection.push_back(languages.footer() + " | " + languageSection()); });
    ASSERT_TRUE(rows->setData(rows->index(japanese), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(rows->index(japanese).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(languages.footer(), TypographyInventory::checkingFooter);
    // While the rerun is under way the footer already says so, but the section keeps the last
    // result until the new one is there.
    EXPECT_EQ(languageSection(), "Not evaluated");
    // isHidden is asked instead of isVisible because the window is not shown: a child of an
    // unshown window is not visible even when it is switched on.
    EXPECT_FALSE(busy->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !model.isAuditing(); }));
    EXPECT_TRUE(busy->isHidden());
    // Both English runs lie outside the one marked language, and so the section's first finding is
    // "en-US".
    EXPECT_EQ(languages.footer(), "2 places use a language you did not mark.");
    EXPECT_EQ(languageSection(), "en-US");
    // The same audit is run directly with the same fonts and marks. Equality shows that the result
    // delivered later is not a partial or outdated one.
    const PresentationModel::AuditInputs marked{model.installedFonts(), {Themes::LanguageTag("ja-JP")}};
    EXPECT_EQ(model.audit(), InspectionServices::engine().audit(*model.inventory(), *model.themes(), marked));

    ASSERT_TRUE(rows->setData(rows->index(japanese), Qt::Unchecked, Qt::CheckStateRole));
    // Removing the last mark changes the footer without a wait, while the section follows when the
    // rerun ends.
    EXPECT_EQ(languages.footer(), TypographyInventory::unmarkedFooter);
    ASSERT_TRUE(waitUntil([&] { return !model.isAuditing(); }));
    EXPECT_EQ(languageSection(), "Not evaluated");
    // Two toggles, two entries: each result was announced once, and in both the footer and the
    // section belong together.
    EXPECT_EQ(footerWithSection,
              (std::vector<QString>{"2 places use a language you did not mark. | en-US",
                                    QString(TypographyInventory::unmarkedFooter) + " | Not evaluated"}));
}

// The mark drives the whole language audit: a click on the tag, anywhere on the row or on the box
// itself toggles it, each exactly once.
TEST_F(InspectionPagesTest, AClickOnALanguageRowOrItsBoxTogglesItsMarkOnce) {
    TavolinApp app(InspectionServices::engine(), folder);
    ASSERT_TRUE(open(app, twoMastersDeck()));
    TavolinWidgets::PresentationLanguageView languages(app.inspectorModel(), app.commandRelay());
    // The rows need real geometry for the clicks, so the view gets a fixed size and is shown.
    languages.resize(700, 500);
    languages.show();
    QListView* list = languages.list();
    ASSERT_NE(list, nullptr);
    // The index is looked up anew each time, because a toggle may refill the list and leave an
    // older index stale.
    const auto japanese = [&] {
        for (int row = 0; row < languages.rows()->rowCount(); ++row)
            if (languages.rows()->index(row).data().toString() == "ja-JP") return languages.rows()->index(row);
        return QModelIndex();
    };
    ASSERT_TRUE(japanese().isValid());
    const auto marked = [&] { return japanese().data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked; };

    const QRect row = list->visualRect(japanese());
    QStyleOptionViewItem option;
    // The position of the box depends on the style and is therefore asked of the style rather than
    // written as a fixed offset.
    option.initFrom(list->viewport());
    option.rect = row.adjusted(10, 0, 0, 0);  // where the row's delegate draws the box and the tag
    // Without the check indicator among the features the style would reserve no place for a box.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QPoint box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    // The clicks build on one another: unmarked, then marked, unmarked, marked, unmarked. A click
    // that toggled twice, or not at all, would leave the state as it was and fail in its own case.
    const struct {
        const char* where;
        QPoint point;
        bool markedAfter;
    } clicks[] = {
        {"tag", row.center(), true},
        {"row's trailing edge", QPoint(row.right() - 4, row.center().y()), false},
        {"box", box, true},
        {"box again", box, false},
    };
    for (const auto& [where, point, markedAfter] : clicks) {
        SCOPED_TRACE(where);
        // Item views take mouse input on their viewport, and visualRect uses the same coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(marked(), markedAfter);
    }
    // After an even number of toggles the model must hold no mark, which checks the model itself
    // and not just the list.
    EXPECT_EQ(app.inspectorModel().expectedLanguages().size(), 0u);
}

TEST_F(InspectionPagesTest, TheFontListOpensRowsByIdentityAndItsMenuActsOnTheRowsFont) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, twoMastersDeck()));
    app.commandRelay().setSelection(SidebarSelection::presentationFonts);
    // The shown page is the holder of the fonts and language lists; the fonts view is looked up
    // inside it, as switching replaces that inner view.
    auto* page = shownPage<TavolinWidgets::TypographyInventoryView>(window);
    ASSERT_NE(page, nullptr);
    auto* fonts = page->findChild<TavolinWidgets::PresentationFontsView*>();
    ASSERT_NE(fonts, nullptr);
    auto* tree = fonts->tree();
    const auto* model = tree->model();
    int missing = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == "<b>Nowhere Sans") missing = row;
    // The row number depends on the sorting of the list, so the font is found by name and must
    // exist before its index is used.
    ASSERT_GE(missing, 0);
    const QModelIndex row = model->index(missing, 0);
    EXPECT_EQ(row.data(OccurrenceTreeModel::warningRole).toString(), "Not installed");
    // The run names the font itself, so its one use counts as direct and none comes through the
    // theme.
    EXPECT_EQ(row.data(OccurrenceTreeModel::captionRole).toString(), "1 direct, 0 via theme");
    tree->expand(row);
    // Unfolding in the tree must reach the page's own state, which is stored by key and not by row
    // number.
    EXPECT_TRUE(fonts->page().isExpanded("font:<b>Nowhere Sans"));

    // The switch to "Language" and back makes the font list anew, with no row open.
    page->setShowsLanguages(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(page->findChild<TavolinWidgets::PresentationLanguageView*>(), nullptr);
    page->setShowsLanguages(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Take a new pointer: the earlier fonts view went away with the switch, and using it would
    // read freed memory.
    fonts = page->findChild<TavolinWidgets::PresentationFontsView*>();
    ASSERT_NE(fonts, nullptr);
    EXPECT_FALSE(fonts->page().isExpanded("font:<b>Nowhere Sans"));

    // A known text on the clipboard first, so the check after the copy can't succeed through
    // something left there.
    QGuiApplication::clipboard()->setText("earlier");
    // The key and the name differ, and the copied text is the name without the "font:" prefix.
    TavolinWidgets::PresentationFontsView::copyFontName({"font:<b>Nowhere Sans", "<b>Nowhere Sans"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<b>Nowhere Sans");
    // The third field marks the row as unresolved. Its label is the page's own wording, not a font
    // name, so the clipboard keeps what the previous copy put there.
    TavolinWidgets::PresentationFontsView::copyFontName({"unresolved", "Unresolved theme reference", true});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<b>Nowhere Sans");  // the unresolved row copies nothing
}

}  // namespace
