// The window over the real engine, offscreen: routing, the document bar,
// reactions to requests, alerts and start-up.
#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/MainWindow.hpp>

#include "MenuTesting.hpp"
#include "TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using namespace Tavolin;
using TavolinTesting::menuAction;
using TavolinTesting::waitUntil;
using TavolinWidgets::MainWindow;

// Supplies small decks and waits for the engine. Tests pass the temporary folder to TavolinApp as
// its data folder too, so designs and assets stay out of the user's own.
class MainWindowTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // The smallest deck that has something to show: one slide with one text box in DejaVu Sans.
    // The name is used for the file as it stands, so it needs its extension.
    std::filesystem::path deck(const std::string& name) {
        PresentationTestSupport::PresentationBuilder builder;
        builder.slides.push_back(
            {.shapes = {PresentationTestSupport::ShapeSpec::textBox({{.text = "Hello", .latin = "DejaVu Sans"}})}});
        return builder.writeTo(folder / name);
    }

    // True means that loading has ended, not that it succeeded. The test of a missing file relies
    // on this, so check lastError or the inventory where success matters.
    bool open(TavolinApp& app, const std::filesystem::path& url) {
        app.inspectorModel().open(url);
        return waitUntil([&] { return !app.inspectorModel().isLoading(); });
    }
};

// The sidebar as text: section headings and rows in order, group rows indented.
std::vector<std::string> sidebarRows(QTreeWidget& tree) {
    std::vector<std::string> rows;
    // Visits parents before their children and includes rows inside folded groups, so the outcome
    // does not depend on what is expanded.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        // The indent follows the depth: 0 for a heading, 2 for a row, 4 for a row in a group.
        // "Theme Fonts" lies in "Office Library", which lies in "Library", so it gets 4 spaces.
        std::string indent((*it)->parent() ? ((*it)->parent()->parent() ? 4 : 2) : 0, ' ');
        rows.push_back(indent + (*it)->text(0).toStdString());
    }
    return rows;
}

TEST_F(MainWindowTest, OpeningADeckShowsTheOverviewWithThePresentationSection) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    auto* tree = window.findChild<QTreeWidget*>("sidebar");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(window.size(), QSize(1180, 800));
    EXPECT_EQ(window.windowTitle(), "Tavolin");
    // Without a document, "Home" stands where the "Presentation" section will appear; the library
    // rows are the same in both states.
    EXPECT_EQ(sidebarRows(*tree),
              (std::vector<std::string>{"Home", "Library", "  My Themes", "  Templates & Themes", "  Office Library",
                                        "    Theme Fonts", "    Theme Colors"}));
    EXPECT_EQ(window.findChild<QLabel*>("statusLine")->text(), "Ready when you are");
    EXPECT_FALSE(menuAction(window, "Overview")->isEnabled());
    EXPECT_TRUE(menuAction(window, "Home")->isEnabled());
    auto* toolBar = window.findChild<QToolBar*>("presentationToolBar");
    ASSERT_NE(toolBar, nullptr);
    ASSERT_EQ(toolBar->actions().size(), 2);
    QAction* closeButton = toolBar->actions()[0];
    EXPECT_EQ(closeButton->text(), "Close Presentation");
    EXPECT_EQ(toolBar->actions()[1]->text(), "Open Presentation\u2026");
    EXPECT_FALSE(closeButton->isVisible());

    // Moves away from the start page first, so the overview selected below is known to come from
    // opening the deck.
    app.commandRelay().setSelection(SidebarSelection::studioThemes);
    ASSERT_TRUE(open(app, deck("Quarterly review.pptx")));

    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::presentationOverview);
    EXPECT_TRUE(app.commandRelay().documentOpen());
    EXPECT_EQ(sidebarRows(*tree), (std::vector<std::string>{
                                      "Presentation", "  Overview", "  Fonts", "  Slides & Themes", "  Sharing review",
                                      "  Repair", "Library", "  My Themes", "  Templates & Themes", "  Office Library",
                                      "    Theme Fonts", "    Theme Colors"}));
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems().front()->text(0), "Overview");
    // Index 1 is "Library" only now that "Presentation" takes index 0, and its third child is the
    // group.
    EXPECT_FALSE(tree->topLevelItem(1)->child(2)->isExpanded());  // "Office Library" starts folded
    EXPECT_EQ(window.findChild<QLabel*>("statusLine")->text(), "Presentation open");
    EXPECT_TRUE(menuAction(window, "Overview")->isEnabled());
    EXPECT_TRUE(menuAction(window, "Close Presentation")->isEnabled());
    EXPECT_FALSE(menuAction(window, "Home")->isEnabled());
    auto* name = window.findChild<TavolinWidgets::ElidedLabel*>("documentName");
    EXPECT_EQ(name->fullText(), "Quarterly review.pptx");
    // The window is never shown in this test, so isVisible would be false for any of its widgets.
    // isHidden asks whether the bar itself was hidden, which is what the window controls.
    EXPECT_FALSE(window.findChild<QWidget*>("documentBar")->isHidden());

    EXPECT_TRUE(closeButton->isVisible());

    // Closing from the menu must undo all that opening did: the selection returns home, and the
    // document bar and the close button go.
    menuAction(window, "Close Presentation")->trigger();
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::home);
    EXPECT_FALSE(app.commandRelay().documentOpen());
    EXPECT_TRUE(window.findChild<QWidget*>("documentBar")->isHidden());
    EXPECT_FALSE(closeButton->isVisible());

    ASSERT_TRUE(open(app, deck("Quarterly review.pptx")));
    // The count is compared with its value just before the click, since the relay keeps it for as
    // long as the app lives and the deck was already closed once.
    const auto closes = app.commandRelay().closeRequests();
    closeButton->trigger();
    EXPECT_EQ(app.commandRelay().closeRequests(), closes + 1);
    EXPECT_FALSE(app.inspectorModel().inventory());
}

TEST_F(MainWindowTest, MenusFollowTheShownPagesActionsAndCarryTheirShortcuts) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    const QStringList libraryItems = {
        "Edit\u2026",           "Duplicate", "Rename",           "Import\u2026", "Install to Office Library",
        "Show in File Manager", "Delete",    "Export Copy\u2026"};
    // A library page on which nothing is published yet: the eight items exist but stay disabled.
    app.commandRelay().setSelection(SidebarSelection::libraryFonts);
    for (const QString& title : libraryItems)
        EXPECT_FALSE(menuAction(window, title)->isEnabled()) << title.toStdString();

    int duplicated = 0;
    // An action left unset means that the page does not offer it. Just the two items whose
    // functions are filled in may become enabled.
    WorkspaceActions actions;
    actions.duplicate = [&duplicated] { ++duplicated; };
    actions.exportCopy = [] {};
    window.publishActions(actions);
    // Items are looked up by title each time instead of being kept, because publishing rebuilds
    // the menus and an earlier QAction pointer may no longer be valid.
    for (const QString& title : libraryItems)
        EXPECT_EQ(menuAction(window, title)->isEnabled(), title == "Duplicate" || title == "Export Copy\u2026")
            << title.toStdString();
    menuAction(window, "Duplicate")->trigger();
    EXPECT_EQ(duplicated, 1);

    // The next page publishes its own (here none), so the items dim again.
    app.commandRelay().setSelection(SidebarSelection::home);
    EXPECT_FALSE(menuAction(window, "Duplicate")->isEnabled());

    // A doubled ampersand is how Qt writes a literal one in a menu title; a single one would mark
    // a mnemonic. An empty QKeySequence states that the item must have no shortcut.
    const std::pair<QString, QKeySequence> shortcuts[] = {
        {"Open Presentation\u2026", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Import Templates && Themes\u2026", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {"Save Repaired Copy\u2026", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Export Copy\u2026", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"Change All Fonts\u2026", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {"Preview Changes", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Close Presentation", QKeySequence()},
        {"Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& [title, shortcut] : shortcuts)
        EXPECT_EQ(menuAction(window, title)->shortcut(), shortcut) << title.toStdString();

    // Menus are rebuilt on every change of what they read; the old ones must not pile up.
    auto menuCount = [&] {
        // Widgets released with deleteLater stay children until their deletion event is delivered.
        // Delivering those events here makes the count show only menus still in use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Direct children only, so submenus do not enter the count.
        return window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
    };
    const auto menus = menuCount();
    // Three rounds with two publications each replace the menus six times; a single leaked set
    // would already make the counts differ.
    for (int round = 0; round < 3; ++round) {
        window.publishActions(actions);
        window.publishActions(std::nullopt);
    }
    EXPECT_EQ(menuCount(), menus);
    EXPECT_EQ(window.menuBar()->actions().size(), 6);  // the app's four, Edit and Help
}

TEST_F(MainWindowTest, TextsFromTheFileAreShownAsPlainText) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    PresentationTestSupport::PresentationBuilder builder;
    builder.slides.push_back(
        {.shapes = {PresentationTestSupport::ShapeSpec::textBox({{.text = "Hello", .latin = "<b>Bold Face"}})}});
    ASSERT_TRUE(open(app, builder.writeTo(folder / "<b>Deck <img src='x'>.pptx")));

    for (auto page : {SidebarSelection::presentationOverview, SidebarSelection::presentationFonts}) {
        app.commandRelay().setSelection(page);
        QApplication::processEvents();  // a new page shows on the next turn
        int fileTexts = 0;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // 0x3C is the less-than sign, which appears here only in texts from the file. Labels
            // on pages not on show are passed over, since the page under test has to supply its
            // own.
            if (!label->isVisible() || !label->text().contains(QChar(0x3C))) continue;
            ++fileTexts;
            // The format must be set explicitly: a label's default, Qt::AutoText, switches to rich
            // text when the text looks like markup.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            EXPECT_FALSE(label->openExternalLinks());
        }
        // Item views draw their rows as plain text (the font list, say).
        for (auto* view : window.findChildren<QAbstractItemView*>()) {
            if (!view->isVisible()) continue;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row, 0).data().toString().contains(QChar(0x3C))) ++fileTexts;
        }
        // The minimum guards against a vacuous pass: if no label or row held the markup, the
        // checks above would not have run at all.
        EXPECT_GE(fileTexts, 2) << rawValue(page);  // the document bar and the page's own
    }
}

TEST_F(MainWindowTest, LongFileNamesAreShortenedInTheMiddle) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // Two hundred letters make the name far wider than the bar, while the words at either end let
    // the test see which part was cut.
    const std::string longName = "Annual results " + std::string(200, 'x') + " final version.pptx";
    ASSERT_TRUE(open(app, deck(longName)));
    auto* name = window.findChild<TavolinWidgets::ElidedLabel*>("documentName");
    // The label can only shorten its text once it has been laid out and knows its width, so this
    // waits for the shown text to differ from the full one.
    ASSERT_TRUE(waitUntil([&] { return name->text() != name->fullText(); }));
    const QString shown = name->text();
    EXPECT_TRUE(shown.startsWith("Annual results")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("final version.pptx")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_FALSE(name->wordWrap());
}

TEST_F(MainWindowTest, PreviewWithAnEmptyPlanShowsTheRepairPageWithItsNotice) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    auto& relay = app.commandRelay();
    // The first round has no document, the second has one but no changes chosen. Both get the same
    // notice, so the empty plan is reported whether or not a file is open.
    for (bool withDocument : {false, true}) {
        if (withDocument) {
            ASSERT_TRUE(open(app, deck("deck.pptx")));
        }
        // Cleared before each command, so a notice found afterwards was set by that command and
        // not left by the one before.
        app.repairModel().setNotice(std::nullopt);
        menuAction(window, "Preview Changes")->trigger();
        EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);
        EXPECT_EQ(app.repairModel().notice(), "Choose something to replace first.");
        EXPECT_EQ(relay.repairPage(), RepairPage::typography);
        app.repairModel().setNotice(std::nullopt);
        menuAction(window, "Save Repaired Copy\u2026")->trigger();
        EXPECT_EQ(app.repairModel().notice(), "Choose something to replace first.");
    }
}

TEST_F(MainWindowTest, SlidesAndThemesTurnsTheRepairViewToItsStructurePage) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    ASSERT_TRUE(open(app, deck("deck.pptx")));
    auto& relay = app.commandRelay();
    // Starts from the review page, so the structure page seen next must come from the change of
    // selection.
    menuAction(window, "Review && Save")->trigger();
    EXPECT_EQ(relay.repairPage(), RepairPage::review);
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);

    relay.setSelection(SidebarSelection::presentationStructure);
    EXPECT_EQ(relay.repairPage(), RepairPage::structure);
    // The repair row does not choose a page of its own: it shows whichever page was open last,
    // here the structure page.
    relay.setSelection(SidebarSelection::presentationRepair);
    EXPECT_EQ(relay.repairPage(), RepairPage::structure);

    // Pages without a sidebar row highlight nothing but keep the document bar.
    relay.setSelection(SidebarSelection::presentationAudit);
    EXPECT_TRUE(window.findChild<QTreeWidget*>("sidebar")->selectedItems().isEmpty());
    EXPECT_FALSE(window.findChild<QWidget*>("documentBar")->isHidden());
    // An empty selection is allowed, and the content then falls back to the home page instead of
    // staying on the last one.
    relay.setSelection(std::nullopt);
    EXPECT_EQ(window.content().page(), SidebarSelection::home);
}

// A preview started on the Slides & Themes page shows Review & Save under the repair row; a click
// on the Slides & Themes row brings its page back.
TEST_F(MainWindowTest, AfterAPreviewTheSlidesAndThemesRowBringsItsPageBack) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, deck("deck.pptx")));
    auto& relay = app.commandRelay();
    auto* sidebar = window.findChild<QTreeWidget*>("sidebar");
    // Sends a real mouse click, so the tree's own handling is tested and not just the relay. Rows
    // lie beneath headings, hence the recursive search, and item rectangles are in viewport
    // coordinates, hence the viewport as target.
    const auto clickRow = [&](const QString& text) {
        const auto items = sidebar->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualItemRect(items[0]).center());
    };
    clickRow("Slides & Themes");
    ASSERT_EQ(relay.selection(), SidebarSelection::presentationStructure);
    ASSERT_EQ(relay.repairPage(), RepairPage::structure);

    // Choosing slide 1 to reveal gives the plan a change, without which a preview would end in the
    // notice about choosing something first.
    app.repairModel().setSlidesToReveal({1});
    auto* preview = window.findChild<QPushButton*>("previewChanges");
    ASSERT_TRUE(preview && preview->isEnabled());
    preview->click();
    // The page changes at once, before the work is done, and the selection moves from the
    // structure row to the repair row.
    EXPECT_EQ(relay.repairPage(), RepairPage::review);
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationRepair);
    // Lets the preview finish first, so its result cannot arrive after the click and affect what
    // is checked.
    ASSERT_TRUE(waitUntil([&] { return !app.repairModel().isWorking(); }));

    clickRow("Slides & Themes");
    EXPECT_EQ(relay.selection(), SidebarSelection::presentationStructure);
    EXPECT_EQ(relay.repairPage(), RepairPage::structure);
}

TEST_F(MainWindowTest, EachAlertClearsOnlyItsOwnMessage) {
    TavolinApp app(InspectionServices::engine(), folder);
    // The content view is used on its own here, so currentAlert and dismissAlert can be checked by
    // index without a message box in between.
    ContentView content(app.libraryModel(), app.inspectorModel(), app.repairModel(), app.studioModel(),
                        app.commandRelay());
    // The order is the alerts' priority and also their index: library error, library news, open
    // error, repair error, designs error. The list of present messages below must keep the same
    // order.
    const std::vector<std::string> titles = {"Something went wrong", "Install to Office Library",
                                             "This presentation could not be opened",
                                             "The repair could not be completed", "My Themes"};
    for (int dismissed = 0; dismissed < ContentView::alertCount; ++dismissed) {
        // All five messages are set again in every round, so the one missing afterwards is the one
        // dismissed in that round.
        app.libraryModel().setLastError("library failed");
        app.libraryModel().setInfoMessage("installed");
        app.inspectorModel().setLastError("open failed");
        app.repairModel().setLastError("repair failed");
        app.studioModel().setLastError("designs failed");
        content.dismissAlert(dismissed);
        const std::vector<bool> present = {
            app.libraryModel().lastError().has_value(), app.libraryModel().infoMessage().has_value(),
            app.inspectorModel().lastError().has_value(), app.repairModel().lastError().has_value(),
            app.studioModel().lastError().has_value()};
        for (int order = 0; order < ContentView::alertCount; ++order)
            EXPECT_EQ(present[order], order != dismissed) << dismissed;
        const auto alert = content.currentAlert();
        ASSERT_TRUE(alert);
        // The current alert is the first one with a message. Dismissing 0 leaves 1 as the first,
        // "Install to Office Library"; dismissing 1 to 4 leaves 0 in front, "Something went
        // wrong".
        EXPECT_EQ(alert->title, titles[dismissed == 0 ? 1 : 0]);
    }
}

// OK clears the message that is current, so the alert on show must be showing that one.
TEST_F(MainWindowTest, TheShownAlertFollowsItsMessage) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // Filters by visibility because a box that was accepted may still be among the window's
    // children.
    auto shownAlert = [&]() -> QMessageBox* {
        for (auto* alert : window.findChildren<QMessageBox*>("alert"))
            if (alert->isVisible()) return alert;
        return nullptr;
    };
    app.repairModel().setLastError("first failure");
    ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->text(), "first failure");
    EXPECT_EQ(shownAlert()->icon(), QMessageBox::Warning);
    // A new message for the same alert must reach the box on show. Otherwise the user would read
    // the first failure and, by pressing OK, clear the second unseen.
    app.repairModel().setLastError("second failure");
    ASSERT_TRUE(waitUntil([&] { return shownAlert()->text() == "second failure"; }));
    shownAlert()->accept();
    ASSERT_TRUE(waitUntil([&] { return !app.repairModel().lastError() && !shownAlert(); }));

    app.libraryModel().setInfoMessage("installed");
    ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(shownAlert()->windowTitle(), "Install to Office Library");
    EXPECT_EQ(shownAlert()->icon(), QMessageBox::Information);  // news of an install is no warning
    // The install news comes before open errors in the order of alerts, so this error waits its
    // turn while the first box stays.
    app.inspectorModel().setLastError("open failed");
    app.libraryModel().setInfoMessage(std::nullopt);  // cleared elsewhere: its alert goes, the next one comes
    ASSERT_TRUE(waitUntil([&] { return shownAlert() && shownAlert()->windowTitle() != "Install to Office Library"; }));
    EXPECT_EQ(shownAlert()->windowTitle(), "This presentation could not be opened");
    EXPECT_EQ(shownAlert()->text(), "open failed");
    EXPECT_EQ(shownAlert()->icon(), QMessageBox::Warning);
    // The news was withdrawn, not accepted, and the closing of its box must not count as OK for
    // the error that follows.
    EXPECT_EQ(app.inspectorModel().lastError(), "open failed");
}

TEST_F(MainWindowTest, AFailedOpenShowsItsAlertAndKeepsTheSelection) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // A page other than the home page, so that a failed open falling back to home would be
    // noticed.
    app.commandRelay().setSelection(SidebarSelection::assets);
    // The file does not exist; open still returns true, since loading ends with an error.
    ASSERT_TRUE(open(app, folder / "absent.pptx"));
    EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::assets);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = window.findChild<QMessageBox*>("alert")) != nullptr; }));
    EXPECT_EQ(alert->windowTitle(), "This presentation could not be opened");
    // The message can contain a file name, so it has to be shown as plain text like the names in
    // the window.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    alert->accept();
    EXPECT_TRUE(waitUntil([&] { return !app.inspectorModel().lastError(); }));
}

// A source moved or deleted after opening is no damaged file: the preview says where the trouble is.
TEST_F(MainWindowTest, PreviewingASourceGoneSinceOpeningSaysItIsNoLongerThere) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    PresentationTestSupport::PresentationBuilder builder;
    // A hidden slide makes revealing slide 1 a real change, so the preview gets as far as reading
    // the source file.
    builder.slides.push_back({.hidden = true});
    const auto url = builder.writeTo(folder / "gone.pptx");
    ASSERT_TRUE(open(app, url));
    app.repairModel().setSlidesToReveal({1});
    // Moved after inspection, so the model still holds the old path and its inventory; the loss is
    // only noticed when the preview needs the file.
    std::filesystem::rename(url, folder / "elsewhere.pptx");

    menuAction(window, "Preview Changes")->trigger();
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = window.findChild<QMessageBox*>("alert")) != nullptr; }));
    EXPECT_EQ(alert->windowTitle(), "The repair could not be completed");
    // The alert names the file without its folder and says what to do next, instead of calling the
    // presentation damaged.
    EXPECT_EQ(alert->text(),
              "Tavolin cannot find \u201Cgone.pptx\u201D. It may have been moved, renamed or deleted; open it "
              "from where it is now.");
    EXPECT_FALSE(app.repairModel().preview());
}

TEST_F(MainWindowTest, StartUpLoadsDesignsAndListsTheCollectionEvenWhenDesignsAreUnreadable) {
    for (bool unreadable : {false, true}) {
        // Each round has its own data folder, so the broken designs file cannot affect the other.
        const auto data = folder / (unreadable ? "unreadable" : "fresh");
        std::filesystem::create_directories(data);
        // Has to be written before the app is created, because designs are loaded at start-up.
        if (unreadable) std::ofstream(data / "Theme Designs.json") << "{ not json";
        TavolinApp app(InspectionServices::engine(), data);
        MainWindow window(app);
        window.show();
        // The assets folder does not exist beforehand, so its appearance shows that start-up
        // reached the collection, in the unreadable round as well.
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::is_directory(data / "Office Assets"); }));
        // The error appears just in the round with the broken file, and it stays with the designs:
        // the collection below is listed without an error of its own.
        EXPECT_EQ(app.studioModel().lastError().has_value(), unreadable);
        EXPECT_TRUE(app.studioModel().designs().empty());
        EXPECT_TRUE(app.assetLibrary().items().empty());
        EXPECT_FALSE(app.assetLibrary().error());
        EXPECT_EQ(app.commandRelay().selection(), SidebarSelection::home);
    }
}

TEST_F(MainWindowTest, BulkSheetStartsFromTheSourceFontAndDismissingClearsIt) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, deck("deck.pptx")));
    auto& relay = app.commandRelay();
    // With no source font chosen, the draft is the typography already held by the repair model, so
    // earlier choices are not lost when the sheet opens.
    EXPECT_EQ(window.content().bulkSheetDraft(), app.repairModel().typography());
    relay.setSourceFont("DejaVu Sans");
    EXPECT_EQ(window.content().bulkSheetDraft().source,
              PresentationModel::FontDestination::named(Themes::FontName("DejaVu Sans")));
    // Setting the editor on the relay is what opens the sheet; the dialog is there as soon as the
    // call returns, with no wait.
    relay.setEditor(TypographyEditor::fonts);
    QDialog* sheet = window.findChild<QDialog*>("bulkTypography");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Change All Fonts");
    EXPECT_EQ(sheet->findChild<QPushButton*>("sourceFont")->text(), "DejaVu Sans");
    sheet->reject();
    // Dismissing must clear both values. An editor left set would claim a sheet that is gone, and
    // a source font left behind would prefill the next one.
    EXPECT_FALSE(relay.editor());
    EXPECT_FALSE(relay.sourceFont());

    relay.setEditor(TypographyEditor::languages);
    // The sheet was about the previous deck, so its fonts and languages no longer apply.
    ASSERT_TRUE(open(app, deck("other.pptx")));  // a newly inspected file takes the sheet down
    EXPECT_FALSE(relay.editor());
}

}  // namespace

namespace {

// The window draws itself at its default size: the picture has that size and holds the sidebar
// and the page, not a blank. TAVOLIN_SCREENSHOT names a PNG to keep the picture.
TEST_F(MainWindowTest, WindowDrawsAtItsDefaultSize) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(open(app, deck("Quarterly review.pptx")));
    // Lets pending layout and page changes happen, so the picture shows the opened deck and not
    // the state before it.
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    // The equal size also means that one pixel of the picture stands for one unit of widget
    // coordinates, which the sampling below depends on.
    EXPECT_EQ(picture.size(), QSize(1180, 800));
    const QImage image = picture.toImage();
    EXPECT_FALSE(image.isNull());
    // Distinct colours where a part of the window is: one means nothing was drawn there, none
    // that the part is not on show at all.
    auto coloursIn = [&](const QWidget* part) -> std::size_t {
        if (!part || !part->isVisible()) return 0;
        // Positions in a widget are relative to that widget, so the corner is mapped to the
        // window, where the picture has its origin.
        const QRect area(part->mapTo(&window, QPoint(0, 0)), part->size());
        std::set<QRgb> colours;
        // The right and bottom of a QRect are its last pixels, hence the inclusive comparison.
        // Steps of 2 sample about a quarter of the pixels, enough to find text and edges.
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2) colours.insert(image.pixel(x, y));
        return colours.size();
    };
    // Asks for at least three colours, so a part filled with a plain background, or with one line
    // across it, does not pass as drawn.
    EXPECT_GT(coloursIn(window.findChild<QTreeWidget*>("sidebar")), 2u);
    EXPECT_GT(coloursIn(window.findChild<QWidget*>("documentBar")), 2u);
    EXPECT_GT(coloursIn(window.findChild<QWidget*>("presentationOverview")), 2u);
    // Without the variable nothing is written; with it, a picture that cannot be saved fails the
    // test instead of going unnoticed.
    if (const char* path = std::getenv("TAVOLIN_SCREENSHOT")) {
        EXPECT_TRUE(picture.save(path));
    }
}

}  // namespace
