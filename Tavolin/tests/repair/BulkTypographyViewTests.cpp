// The bulk typography sheet and its destination chooser in the window,
// offscreen: what a user clicks and types, down to the stored settings and
// the undo of the whole change.
#include <TavolinWidgets/ElidedLabel.hpp>
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/repair/BulkTypographyView.hpp>
#include <TavolinWidgets/repair/DestinationChooserView.hpp>

#include <Tavolin/repair/DestinationChooser.hpp>
#include <Tavolin/repair/DestinationListModel.hpp>

#include "../MenuTesting.hpp"
#include "../TestEnvironment.hpp"

#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace {

using namespace Tavolin;
using TavolinTesting::waitUntil;
using TavolinWidgets::BulkTypographyView;
using TavolinWidgets::DestinationChooserView;
using TavolinWidgets::MainWindow;

// The helpers return bool, null or a count instead of asserting, so that a test can stop at the
// point of failure with its own ASSERT. Files go into the base class's folder, which the app is
// also given.
class BulkTypographyViewTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // Writes the same deck.pptx on each call. A second call in one test counts as opening another
    // presentation, which is how the undo test empties its stack.
    bool openDeck(TavolinApp& app) {
        PresentationTestSupport::PresentationBuilder builder;
        builder.slides.push_back({.shapes = {PresentationTestSupport::ShapeSpec::textBox(
                                      {{.text = "Hello", .latin = "DejaVu Sans", .lang = "en-US"}})}});
        app.inspectorModel().open(builder.writeTo(folder / "deck.pptx"));
        // The end of loading alone does not show that the deck was read, so the inventory must be
        // there too.
        return waitUntil([&] { return !app.inspectorModel().isLoading(); }) && app.inspectorModel().inventory();
    }

    // The destination chooser's list of the fonts sheet's first cell, or null when the sheet or
    // the chooser does not open.
    static QListView* firstFontChooserList(TavolinApp& app, MainWindow& window) {
        // The sheet is looked up right after this call with no wait between, so these tests rely
        // on the window building it at once.
        app.commandRelay().setEditor(TypographyEditor::fonts);
        auto* sheet = window.findChild<BulkTypographyView*>("bulkTypography");
        if (!sheet) return nullptr;
        sheet->findChild<QPushButton*>("cell-0-0")->click();
        return sheet->chooser() ? sheet->chooser()->list() : nullptr;
    }

    // Calls `check` with each row of the list that shows an installed family's sample, and its
    // family; returns how many there were.
    static int forEachSampleRow(const QListView& list,
                                const std::function<void(const QModelIndex&, const QString&)>& check) {
        // The count lets a caller reject a run in which no row had a sample; without it the checks
        // would pass on a list that never called them.
        int samples = 0;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            const QString family = index.data(DestinationListModel::sampleFamilyRole).toString();
            // Rows such as "Keep current" stand for no installed family and have nothing to
            // measure.
            if (family.isEmpty()) continue;
            check(index, family);
            ++samples;
        }
        return samples;
    }

    // An Office library whose one font scheme has a Japanese supplemental heading font.
    bool connectLibrary(TavolinApp& app) {
        // The font scheme has to lie in "Theme Fonts" below the attached folder. The result is
        // true only if the library answers in time and lists exactly this one scheme.
        const auto themes = folder / "Themes";
        std::filesystem::create_directories(themes / "Theme Fonts");
        // The East Asian and the Japanese heading fonts differ on purpose, so a test can tell
        // which one fills the Japanese cell.
        Themes::ThemeFontSet major{.latin = Themes::FontName("Brand Display"),
                                   .eastAsian = Themes::FontName("Brand EA Display")};
        major.supplemental.emplace(Themes::ScriptTag("Jpan"), "Brand JP Display");
        // The body has a Latin font only. Applying the scheme therefore sets three destinations:
        // western and Japanese headings, and western body text.
        const Themes::ThemeFontSet minor{.latin = Themes::FontName("Brand Text")};
        const auto bytes = Themes::SchemeFileCodec::serializeFontScheme("Brand", major, minor);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the library is attached.
        std::ofstream(themes / "Theme Fonts" / "Brand.xml", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bool done = false;
        app.libraryModel().attach(themes, [&] { done = true; });
        return waitUntil([&] { return done; }) && app.libraryModel().fontSchemes().size() == 1;
    }

    // Emits aboutToShow by hand, so a menu that fills itself on that signal has its entries
    // without being popped up. Titles must match exactly, spaces included; null means there is no
    // such entry.
    static QAction* menuItem(QPushButton& button, const QString& title) {
        Q_EMIT button.menu()->aboutToShow();
        for (QAction* action : button.menu()->actions())
            if (action->text() == title) return action;
        return nullptr;
    }

    // The titles become std::string so that they compare with a plain list and a failure prints
    // readable text.
    static std::vector<std::string> rowTitles(const QListView& list) {
        std::vector<std::string> titles;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            titles.push_back(list.model()->index(row, 0).data().toString().toStdString());
        return titles;
    }
};

// Follows one mapping through its whole life: filled from a font scheme, saved under a name, sent
// to the preview, undone as one step, and dropped from the undo stack when a deck is opened again.
TEST_F(BulkTypographyViewTest, FontSchemeSavedMappingPreviewAndUndo) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(openDeck(app));
    ASSERT_TRUE(connectLibrary(app));

    TavolinTesting::menuAction(window, "Change All Fonts\u2026")->trigger();
    auto* sheet = window.findChild<BulkTypographyView*>("bulkTypography");
    ASSERT_NE(sheet, nullptr);
    auto* preview = sheet->findChild<QPushButton*>("previewChanges");
    auto* presets = sheet->findChild<QPushButton*>("savedMappings");
    // Nothing is chosen yet and the settings hold no mapping, so there is nothing to preview and
    // nothing to pick.
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(presets->isEnabled());
    EXPECT_EQ(sheet->findChild<QPushButton*>("sourceFont")->text(), "All fonts");
    EXPECT_EQ(sheet->findChild<QPushButton*>("cell-0-1")->text(), "Keep current");

    auto* schemes = sheet->findChild<QPushButton*>("fontSchemes");
    ASSERT_TRUE(schemes && schemes->isVisible());
    menuItem(*schemes, "Brand")->trigger();
    // Column 1 is Japanese. The supplemental "Brand JP Display" wins over the general East Asian
    // "Brand EA Display".
    EXPECT_EQ(sheet->findChild<QPushButton*>("cell-0-1")->text(), "Brand JP Display");
    EXPECT_EQ(sheet->findChild<QPushButton*>("cell-0-1")->accessibleName(), "Headings, Japanese, Brand JP Display");
    EXPECT_TRUE(preview->isEnabled());

    auto* save = sheet->findChild<QPushButton*>("saveMapping");
    EXPECT_FALSE(save->isEnabled());
    // The spaces around the name are part of the test: the mapping is stored and listed exactly as
    // typed, not trimmed.
    QTest::keyClicks(sheet->findChild<QLineEdit*>("mappingName"), " Brand ");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    // The fonts array is flat and alternates a destination with its font, so three destinations
    // give six entries. Cells left at "Keep current" are not stored, which is why the body has a
    // western entry alone.
    EXPECT_EQ(
        QSettings(*app.settingsFile(), QSettings::IniFormat).value("typographyPresets").toByteArray().toStdString(),
        R"({" Brand ":{"fonts":[{"role":"heading","script":"western"},{"named":{"_0":"Brand Display"}},)"
        R"({"role":"heading","script":"japanese"},{"named":{"_0":"Brand JP Display"}},)"
        R"({"role":"body","script":"western"},{"named":{"_0":"Brand Text"}}],"languages":[]}})");
    EXPECT_TRUE(presets->isEnabled());
    EXPECT_NE(menuItem(*presets, " Brand "), nullptr);

    // Copied before the click, because accepting the preview closes the sheet and the model must
    // not be reached through it afterwards.
    const TypographyDraft expected = sheet->model().draft();
    const auto requests = app.commandRelay().previewRequests();
    preview->click();
    EXPECT_EQ(app.repairModel().typography(), expected);
    EXPECT_EQ(app.commandRelay().previewRequests(), requests + 1);
    EXPECT_FALSE(app.commandRelay().editor());
    ASSERT_TRUE(waitUntil([&] { return !app.repairModel().isWorking(); }));
    // The closed sheet waits for its deferred deletion, which Qt does not deliver in ordinary
    // event processing at this level. It is delivered here by hand, and from then on the sheet
    // pointer is dangling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<BulkTypographyView*>(), nullptr);

    QAction* undo = TavolinTesting::menuAction(window, "Undo");
    ASSERT_TRUE(undo);
    EXPECT_TRUE(undo->isEnabled());
    // Three destinations changed, yet the stack holds one command, so a single undo takes back the
    // whole mapping.
    EXPECT_EQ(window.undoStack().count(), 1);
    // Qt matches the shortcut only in the active window, so the window has to be active again
    // before Ctrl+Z is sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.repairModel().typography(), TypographyDraft{});
    EXPECT_TRUE(TavolinTesting::menuAction(window, "Redo")->isEnabled());

    ASSERT_TRUE(openDeck(app));  // another presentation: nothing left to undo or redo
    EXPECT_EQ(window.undoStack().count(), 0);
}

// Covers both ways into the chooser, from a group's title and from a single cell, and both ways
// out, by a choice and by Escape.
TEST_F(BulkTypographyViewTest, TheChooserWritesItsGroupAndCancelChangesNothing) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(openDeck(app));
    app.commandRelay().setEditor(TypographyEditor::languages);
    auto* sheet = window.findChild<BulkTypographyView*>("bulkTypography");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QPushButton*>("sourceFont"), nullptr);
    // Language names depend on the display locale; fixing it keeps the expected titles the same on
    // every machine.
    sheet->model().setDisplayLocale("en_US");

    // The group's title is itself a button and is found by its text. A click on it opens a chooser
    // for the whole row.
    QPushButton* headings = nullptr;
    for (auto* button : sheet->findChildren<QPushButton*>())
        if (button->text() == "Headings") headings = button;
    ASSERT_NE(headings, nullptr);
    headings->click();
    DestinationChooserView* chooser = sheet->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->size(), QSize(420, 460));
    EXPECT_EQ(chooser->findChild<TavolinWidgets::ElidedLabel*>("chooserHeading")->fullText(), "Headings");
    // The search keeps both languages whose names contain "Japan", and "Keep current" stays on top
    // although it does not match.
    QTest::keyClicks(chooser->searchField(), "Japan");
    EXPECT_EQ(rowTitles(*chooser->list()),
              (std::vector<std::string>{"Keep current", "Japanese \u00B7 ja", "Japanese (Japan) \u00B7 ja-JP"}));
    // Row 2 of the filtered list is "Japanese (Japan)", so ja-JP is written and the chooser
    // closes.
    chooser->press(2);
    EXPECT_EQ(sheet->chooser(), nullptr);
    // The group's choice reaches all three script cells of row 0, while row 1 keeps its value.
    for (int script = 0; script < 3; ++script)
        EXPECT_EQ(sheet->findChild<QPushButton*>(QString("cell-0-%1").arg(script))->text(), "ja-JP");
    EXPECT_EQ(sheet->findChild<QPushButton*>("cell-1-0")->text(), "Keep current");

    // A single cell: its chooser is headed by its destination; Escape leaves the draft.
    const TypographyDraft before = sheet->model().draft();
    sheet->findChild<QPushButton*>("cell-0-0")->click();
    chooser = sheet->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->findChild<TavolinWidgets::ElidedLabel*>("chooserHeading")->fullText(), "ja-JP");
    QTest::keyClicks(chooser->searchField(), "qx");
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_EQ(sheet->chooser(), nullptr);
    EXPECT_EQ(sheet->model().draft(), before);
    // A chooser opened after the cancelled one starts with an empty search; the "qx" typed before
    // is not carried over.
    sheet->findChild<QPushButton*>("cell-2-2")->click();
    ASSERT_NE(sheet->chooser(), nullptr);
    EXPECT_EQ(sheet->chooser()->searchField()->text(), "");
    EXPECT_EQ(rowTitles(*sheet->chooser()->list()).front(), "Keep current");
}

// Each installed family's row is tall enough for its sample as drawn, the Japanese sign included
// (drawn in a fallback font where the family lacks it).
TEST_F(BulkTypographyViewTest, FontRowsHoldTheirSampleWhole) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(openDeck(app));
    QListView* list = firstFontChooserList(app, window);
    ASSERT_NE(list, nullptr);
    const int samples = forEachSampleRow(*list, [&](const QModelIndex& index, const QString& family) {
        QFont font(family);
        font.setPointSize(DestinationChooser::sampleFontSize);
        // The path holds the glyph outlines themselves, so its bounds measure what is really
        // drawn, not the family's nominal line height.
        QPainterPath drawn;
        drawn.addText(0, 0, font, DestinationChooser::sampleText);
        // Row heights are whole pixels, so the outline is rounded up: a sample 23.2 high needs a
        // row of at least 24.
        EXPECT_GE(list->visualRect(index).height(), std::ceil(drawn.boundingRect().height())) << family.toStdString();
    });
    EXPECT_GT(samples, 0);
}

// The rows fit the list's width once its scroll bar is in: a family's sample, drawn at the right
// end of its row, is never cut by the edge, and no sideways scroll bar stands in for the room.
TEST_F(BulkTypographyViewTest, FontRowsFitTheListSoTheirSampleIsNotCut) {
    TavolinApp app(InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(openDeck(app));
    QListView* list = firstFontChooserList(app, window);
    ASSERT_NE(list, nullptr);
    list->setFixedHeight(3 * list->sizeHintForRow(0));  // as a machine with many more families than rows
    QTest::qWait(50);  // the list lays its rows out, then makes room for its scroll bar
    // Without something to scroll there would be no vertical bar taking width from the rows, and
    // the checks below would prove nothing.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    const int samples = forEachSampleRow(*list, [&](const QModelIndex& index, const QString& family) {
        // Both right edges are the last pixel inside, so equality still fits: in a viewport 300
        // wide starting at 0, a row may end at 299.
        EXPECT_LE(list->visualRect(index).right(), list->viewport()->rect().right()) << family.toStdString();
    });
    EXPECT_GT(samples, 0);
}

// One damaged entry must not take the others with it: it is named in the warning, and the readable
// mapping stays usable.
TEST_F(BulkTypographyViewTest, UnreadableSavedMappingsAreNamedOnTheSheet) {
    TavolinApp app(InspectionServices::engine(), folder);
    // Stored before the sheet opens, so the sheet meets it on its first reading. "Broken" has a
    // number where a destination object belongs; "Good" is valid but empty.
    QSettings(*app.settingsFile(), QSettings::IniFormat)
        .setValue("typographyPresets",
                  QByteArray(R"({"Good":{"fonts":[],"languages":[]},"Broken":{"fonts":[1],"languages":[]}})"));
    MainWindow window(app);
    window.show();
    ASSERT_TRUE(openDeck(app));
    app.commandRelay().setEditor(TypographyEditor::fonts);
    auto* sheet = window.findChild<BulkTypographyView*>("bulkTypography");
    ASSERT_NE(sheet, nullptr);
    auto* warning = sheet->findChild<QLabel*>("presetsWarning");
    // isHidden asks about the label's own state, so the answer does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(warning->isHidden());
    EXPECT_EQ(warning->text(), "Some saved mappings could not be read and are kept as they are: Broken");
    auto* presets = sheet->findChild<QPushButton*>("savedMappings");
    EXPECT_TRUE(presets->isEnabled());
    menuItem(*presets, "Good")->trigger();
    // "Good" holds no choices, so picking it leaves the draft empty.
    EXPECT_EQ(sheet->model().draft(), TypographyDraft{});
}

}  // namespace
