// The "Theme Fonts" and "Theme Colors" pages over a real themes folder: the
// rows and their search, the editor sheet, rename, duplicate, delete, import
// and the New menu's request, driven through the page's widgets.
#include <TavolinWidgets/library/ColorSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/LibraryViews.hpp>
#include <TavolinWidgets/library/SchemeListView.hpp>

#include "../MenuTesting.hpp"
#include "LibraryFolderTest.hpp"

#include <Tavolin/AppCommands.hpp>
#include <Tavolin/TavolinApp.hpp>
#include <Themes/SchemeFileCodec.hpp>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using namespace Tavolin;
using TavolinWidgets::SchemeListView;
using Path = std::filesystem::path;
using Kind = SchemeListPage::Kind;

// Drives the scheme list page through its real widgets over a themes folder on disk, then compares
// what the widgets, the model and the folder show. The fixture writes font and colour files,
// connectLibrary() lets the model read them, and page() puts a SchemeListView over the shared
// model and command relay. File operations finish later, so a test acts, waits with settle() for
// an effect and then asserts. The page hands the actions it can currently offer to a callback, and
// the fixture keeps the latest set for tests to inspect or call. Two tests stand apart: one runs a
// whole main window, the other calls fontSummary() directly.
void write(const Path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Themes::ThemeFontSet faces(const char* latin) {
    return {.latin = Themes::FontName(latin)};
}

// Gives each slot its own grey, so that no two slots of a scheme look alike. The schemes share the
// ID "C1" and differ by name alone.
Themes::ThemeColorScheme colorScheme(const std::string& name) {
    Themes::ThemeColorScheme::Colors colors;
    std::uint8_t grey = 0x10;
    // A braced list is evaluated from left to right, so the increment in the last place leaves all
    // three channels equal: the first slot gets 101010, the next 111111. With the increment in an
    // earlier place the colours would no longer be grey.
    for (const auto slot : Themes::allThemeColorSlots) colors[slot] = Themes::ThemeColor::rgb({grey, grey, grey++});
    return *Themes::ThemeColorScheme::make(Themes::ThemeID("C1"), name, std::move(colors));
}

// Returns a set, so that comparisons do not depend on the order in which the file system lists
// entries.
std::set<std::string> namesIn(const Path& folder) {
    std::set<std::string> names;
    // A folder that does not exist counts as empty. The directory iterator would throw on it, and
    // a test may ask about the trash when nothing was ever moved there.
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Reads the names from the list's model in row order, so an expected value checks the sorting as
// well as the contents. Rows scrolled out of view are included.
QStringList shownNames(const SchemeListView& view) {
    QStringList names;
    const auto* rows = view.list()->model();
    for (int row = 0; row < rows->rowCount(); ++row) names << rows->index(row, 0).data().toString();
    return names;
}

// Gives the centre of the first row with that name, in the coordinates of the list's viewport;
// both mouse clicks and contextMenuAt() are given such points. A name that is not listed gives
// (-1, -1), which lies outside the viewport and so hits no row.
QPoint rowPoint(const SchemeListView& view, const QString& name) {
    const auto* rows = view.list()->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString() == name) return view.list()->visualRect(rows->index(row, 0)).center();
    return {-1, -1};
}

// Clicks as a user would instead of setting the selection in code, so the list's own mouse
// handling is part of what is tested. The click goes to the viewport, because that is the widget
// of an item view that receives mouse events.
void select(SchemeListView& view, const QString& name) {
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(view, name));
}

// Every test starts with two readable font schemes, two colour schemes and one unreadable font
// file. Tests that need another starting point add or remove files before they call
// connectLibrary().
class SchemeListPageTest : public TavolinTesting::LibraryFolderTest {
protected:
    void SetUp() override {
        LibraryFolderTest::SetUp();
        write(fonts() / "Arial Pair.xml",
              Themes::SchemeFileCodec::serializeFontScheme("Arial Pair", faces("Arial"), faces("Arial Narrow")));
        write(fonts() / "Caf\u00e9.xml",
              Themes::SchemeFileCodec::serializeFontScheme("Caf\u00e9", faces("Georgia"), faces("Verdana")));
        // Two bytes that are not a complete XML document: this is the one file expected in the
        // unreadable section, and its name must never appear among the rows.
        write(fonts() / "broken.xml", {'<', 'x'});
        write(colors() / "Brand.xml", Themes::SchemeFileCodec::serializeColorScheme(colorScheme("Brand")));
        write(colors() / "Harbour.xml", Themes::SchemeFileCodec::serializeColorScheme(colorScheme("Harbour")));
    }

    // Builds the page over the fixture's model and relay. Called before connectLibrary() it shows
    // the connect view; called after, it starts with the rows already listed. The callbacks
    // capture the fixture, so the view must not outlive the test body that owns it.
    std::unique_ptr<SchemeListView> page(Kind kind) {
        // Revealing a file only records its path, so that no file manager opens during a test run.
        auto view = std::make_unique<SchemeListView>(
            kind, model, relay, SchemeListServices{[this](const Path& file) { revealed.push_back(file); }},
            [this](std::optional<WorkspaceActions> actions) { published = std::move(actions); });
        // The height of 700 is also the limit that the test with many unreadable files compares
        // against, so change both together.
        view->resize(900, 700);
        // Without this, isVisible() would be false for every child widget, and the visibility
        // checks would say nothing about the page's state.
        view->show();
        return view;
    }

    // Waits for the font schemes alone, so the folder must hold at least one readable font file; a
    // test may still remove all the colour files. A failed ASSERT here leaves this function but
    // not the calling test, which then goes on with an empty model.
    void connectLibrary() {
        model.connect(themes());
        ASSERT_TRUE(TavolinTesting::waitUntil([&] { return !model.fontSchemes().empty(); }));
    }

    /// Lets the operation the last action started come back.
    bool settle(const std::function<bool()>& done) { return TavolinTesting::waitUntil(done); }

    // Constructed before SetUp() runs, so settingsFile() has to work as soon as the base class is
    // constructed. The file need not exist for that.
    LibraryModel model{settingsFile()};
    CommandRelay relay;
    std::vector<Path> revealed;
    // The set the page published last. An action that cannot be used now is empty and tests as
    // false, so checks take the form "published && published->deleteItem".
    std::optional<WorkspaceActions> published;
};

// The relay keeps the request while the page has no library, and the page takes it, clearing the
// relay, once the sheet can open. Were the request dropped early, the New command would do nothing
// for a user who still has to connect.
TEST_F(SchemeListPageTest, ANewFontSchemeRequestMadeWhileDisconnectedOpensTheEditorOnceConnected) {
    auto view = page(Kind::fonts);
    EXPECT_EQ(view->findChild<QWidget*>("libraryConnect"), view->connectView());
    EXPECT_TRUE(view->connectView()->isVisible());
    EXPECT_FALSE(view->newButton()->isVisible());
    ASSERT_TRUE(published);
    EXPECT_FALSE(published->importFiles);  // nothing to import into yet

    TavolinCommands(relay, std::nullopt).create(SidebarSelection::libraryFonts);
    // The condition never holds, so this is a plain 50 ms wait that gives a wrongly opened sheet
    // the time to appear.
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(view->sheet());
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::libraryFonts);

    connectLibrary();
    EXPECT_FALSE(view->connectView()->isVisible());
    ASSERT_TRUE(settle([&] { return view->sheet() != nullptr; }));
    EXPECT_NE(qobject_cast<TavolinWidgets::FontSchemeEditorSheet*>(view->sheet()), nullptr);
    // A new scheme is edited under the ID "create"; an existing one is edited under the path of
    // its file.
    EXPECT_EQ(view->page().editorID(), "create");
    EXPECT_FALSE(relay.creationTarget());
    view->sheet()->reject();
    EXPECT_TRUE(settle([&] { return !view->page().editorMode(); }));
    EXPECT_TRUE(published && published->importFiles);
}

// Pages of both kinds can listen to one relay. The fonts page must therefore ignore a request for
// colours and also leave it pending, so that the colours page can still take it.
TEST_F(SchemeListPageTest, AColorSchemeRequestNeverOpensTheFontEditor) {
    connectLibrary();
    auto view = page(Kind::fonts);
    TavolinCommands(relay, std::nullopt).create(SidebarSelection::libraryColors);
    TavolinTesting::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(view->sheet());
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::libraryColors);
}

TEST_F(SchemeListPageTest, RowsListReadableFontsWithTheirFacesAndTheSearchIgnoresCaseAndAccents) {
    connectLibrary();
    auto view = page(Kind::fonts);
    EXPECT_EQ(shownNames(*view), QStringList({"Arial Pair", "Caf\u00e9"}));
    EXPECT_EQ(view->page().visibleRows()[0].summary, "Arial \u30FB Arial Narrow");
    ASSERT_EQ(view->unreadableSection()->rows().size(), 1);
    EXPECT_TRUE(view->unreadableSection()->isVisible());

    // The query " " finds "Arial Pair" alone, which shows two rules: the query is not trimmed, and
    // the face summary is not searched, since both summaries contain spaces. "broken" finds
    // nothing because unreadable files are not rows.
    const struct {
        const char* query;
        QStringList names;
    } searches[] = {{"arial", {"Arial Pair"}}, {"cafe", {"Caf\u00e9"}}, {"CAF\u00c9", {"Caf\u00e9"}},
                    {" ", {"Arial Pair"}},     {"broken", {}},          {"", {"Arial Pair", "Caf\u00e9"}}};
    for (const auto& [query, names] : searches) {
        SCOPED_TRACE(query);
        // Typing adds to what is in the field, so the previous query has to go first: "cafe" would
        // otherwise become "arialcafe".
        view->searchField()->clear();
        QTest::keyClicks(view->searchField(), QString::fromUtf8(query));
        // An empty string sends no key presses, so the empty query is given to the page directly.
        if (!*query) view->page().setQuery("");
        EXPECT_EQ(shownNames(*view), names);
        auto* empty = view->findChild<QLabel*>("schemeListEmpty");
        EXPECT_EQ(empty->isVisible(), names.isEmpty());  // a search that finds nothing says so
        EXPECT_EQ(view->list()->isVisible(), !names.isEmpty());
        EXPECT_EQ(empty->text(), names.isEmpty() ? "No schemes match the search." : "");
    }
}

// A folder without schemes of the kind shows a line that says so, not an empty strip.
TEST_F(SchemeListPageTest, AKindWithoutSchemesSaysSoInsteadOfAnEmptyList) {
    // Removed before connecting, so that the model's first listing has no colour schemes. The two
    // fonts stay, since connectLibrary() waits for them.
    std::filesystem::remove(colors() / "Brand.xml");
    std::filesystem::remove(colors() / "Harbour.xml");
    connectLibrary();
    auto view = page(Kind::colors);
    auto* empty = view->findChild<QLabel*>("schemeListEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "No color schemes in this folder yet.");
    EXPECT_FALSE(view->list()->isVisible());
}

// The page keeps the selection as a file path, apart from the visible rows. Filtering the selected
// row away therefore leaves the buttons and the published actions enabled, and they still act on
// that file and not on the row now shown.
TEST_F(SchemeListPageTest, ASelectedSchemeHiddenByTheSearchStaysTheOneTheActionsActOn) {
    connectLibrary();
    auto view = page(Kind::fonts);
    EXPECT_FALSE(view->editButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_TRUE(view->newButton()->isEnabled());
    ASSERT_TRUE(published);
    // With nothing selected the seven actions that need a scheme are empty, while importing and
    // creating, which need only a folder, stay available.
    EXPECT_FALSE(published->edit || published->duplicate || published->rename || published->deleteItem ||
                 published->reveal || published->exportCopy || published->install);
    EXPECT_TRUE(published->importFiles);

    select(*view, "Caf\u00e9");
    EXPECT_EQ(view->page().selection(), fonts() / "Caf\u00e9.xml");
    QTest::keyClicks(view->searchField(), "arial");
    EXPECT_EQ(shownNames(*view), QStringList({"Arial Pair"}));
    EXPECT_TRUE(view->editButton()->isEnabled());
    ASSERT_TRUE(published && published->reveal);
    published->reveal();
    EXPECT_EQ(revealed, std::vector<Path>{fonts() / "Caf\u00e9.xml"});
    view->editButton()->click();
    EXPECT_EQ(view->page().editorID(), (fonts() / "Caf\u00e9.xml").string());
    view->sheet()->reject();
}

// The name decides the file's name, so one save has to do two things: "Café.xml" becomes
// "Coffee.xml", and the new file gets the changed face. The old name must be gone from the folder
// afterwards, and the whole save leaves a single backup, not one for each step.
TEST_F(SchemeListPageTest, SavingAnEditWithANewNameRenamesThenRewritesTheFileAndBacksItUp) {
    connectLibrary();
    auto view = page(Kind::fonts);
    select(*view, "Caf\u00e9");
    view->editButton()->click();
    auto* sheet = qobject_cast<TavolinWidgets::FontSchemeEditorSheet*>(view->sheet());
    ASSERT_NE(sheet, nullptr);
    sheet->editor().setDisplayName("Coffee");
    sheet->editor().setFaceText({Themes::ThemeFontRole::major, FontPlace::Face::latin}, "Palatino");
    sheet->saveButton()->click();
    // The sheet closes when the save has come back, so the folder and the model must not be read
    // before this.
    ASSERT_TRUE(settle([&] { return !view->sheet(); }));

    EXPECT_EQ(namesIn(fonts()), (std::set<std::string>{"Arial Pair.xml", "Coffee.xml", "broken.xml"}));
    EXPECT_EQ(shownNames(*view), QStringList({"Arial Pair", "Coffee"}));
    // Index 1, because "Coffee" sorts after "Arial Pair".
    EXPECT_EQ(model.fontSchemes()[1].value.major.latin, Themes::FontName("Palatino"));
    EXPECT_EQ(namesIn(backups()).size(), 1u);
    EXPECT_TRUE(view->banner()->isVisible());
    EXPECT_FALSE(view->page().editorMode());
}

// The file ends up in the trash and a backup is made as well. The selection must be empty
// afterwards in the page and in the list alike: if it moved on to the next row, a second press of
// Delete would remove a scheme that was never chosen.
TEST_F(SchemeListPageTest, DeleteMovesTheSelectedSchemeToTheTrashAtOnceAndLeavesNothingSelected) {
    connectLibrary();
    auto view = page(Kind::fonts);
    EXPECT_FALSE(view->banner()->isVisible());
    select(*view, "Arial Pair");
    view->deleteButton()->click();
    ASSERT_TRUE(settle([&] { return model.fontSchemes().size() == 1; }));
    EXPECT_EQ(namesIn(trash()), std::set<std::string>{"Arial Pair.xml"});
    EXPECT_EQ(namesIn(backups()).size(), 1u);
    EXPECT_FALSE(view->page().hasSelectedScheme());
    EXPECT_TRUE(view->list()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(view->editButton()->isEnabled());
    EXPECT_FALSE(published && published->deleteItem);
    EXPECT_TRUE(view->banner()->isVisible());
}

// The list makes its first row current, unselected, when it takes the focus back (after a sheet, a
// dialog or a Tab): that row is nobody's choice, and Edit or Delete must not act on it.
TEST_F(SchemeListPageTest, EditAndDeleteActOnlyOnTheRowTheUserSelected) {
    connectLibrary();
    auto view = page(Kind::fonts);
    select(*view, "Arial Pair");
    view->deleteButton()->click();
    ASSERT_TRUE(settle([&] { return model.fontSchemes().size() == 1; }));
    QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // Sent straight to the list, so the test does not depend on the desktop giving the window real
    // focus.
    QCoreApplication::sendEvent(view->list(), &focusBack);
    // The situation under test: a row is current but not selected. If no row were current, the
    // checks below would pass without proving anything.
    ASSERT_TRUE(view->list()->currentIndex().isValid());
    EXPECT_FALSE(view->page().hasSelectedScheme());
    EXPECT_FALSE(view->editButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_FALSE(published && (published->edit || published->deleteItem));
    // The button is disabled, so this click must do nothing. The wait after it leaves time for a
    // deletion to show up as a missing row.
    view->deleteButton()->click();
    QTest::qWait(50);
    EXPECT_EQ(shownNames(*view), QStringList({"Caf\u00e9"}));

    // A click selects the row; a control-click on it takes the selection away again.
    select(*view, "Caf\u00e9");
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, "Caf\u00e9"));
    EXPECT_TRUE(view->list()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(view->page().selection());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_FALSE(published && published->deleteItem);
}

// The files that could not be read follow the rows in one scrolling list: however many there are,
// they neither squeeze the schemes out of sight nor make the page taller than the window it is in.
TEST_F(SchemeListPageTest, ManyUnreadableFilesScrollWithTheRowsInsteadOfCrowdingThemOut) {
    for (int index = 1; index <= 60; ++index) write(fonts() / ("Bad " + std::to_string(index) + ".xml"), {'<', 'x'});
    connectLibrary();
    auto view = page(Kind::fonts);
    // The 60 files written here and the fixture's "broken.xml".
    ASSERT_EQ(model.unreadable().size(), 61u);
    QCoreApplication::processEvents();
    EXPECT_LE(view->height(), 700);
    const int rows = view->list()->model()->rowCount();
    ASSERT_EQ(rows, 2);
    // The list's own viewport has room for both rows at full height, so the overflow has to be
    // taken up by the outer scroll area, whose range is checked next.
    EXPECT_GE(view->list()->viewport()->height(), rows * view->list()->sizeHintForRow(0));
    auto* scroller = view->findChild<QScrollArea*>("schemeScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->unreadableSection()->isVisible());
}

// The model still lists a file that has gone from the disk, so the failure shows only when the
// action runs. Both actions must then report the missing file and refresh the list, and Delete
// must put nothing in the trash.
TEST_F(SchemeListPageTest, ARowWhoseFileVanishedSaysSoAndLeavesTheList) {
    connectLibrary();
    auto view = page(Kind::colors);
    const struct {
        QString row;
        QString action;
    } cases[] = {{"Harbour", "Duplicate"}, {"Brand", "Delete"}};
    for (const auto& [row, action] : cases) {
        SCOPED_TRACE(action.toStdString());
        const Path file = colors() / (row.toStdString() + ".xml");
        std::filesystem::remove(file);  // moved away outside the app, after the listing
        QMenu* menu = view->contextMenuAt(rowPoint(*view, row));
        ASSERT_NE(menu, nullptr);
        // Finds the entry by its text, so the order of the menu does not matter here.
        for (QAction* item : menu->actions())
            if (item->text() == action) item->trigger();
        ASSERT_TRUE(settle([&] { return model.lastError().has_value(); }));
        EXPECT_EQ(model.lastError(), LibraryModel::missingItemMessage(file));
        EXPECT_FALSE(shownNames(*view).contains(row));
        // Without this reset the second round would see the first round's error, and its wait
        // would end before Delete had run.
        model.setLastError(std::nullopt);
    }
    EXPECT_EQ(LibraryModel::missingItemMessage(colors() / "Harbour.xml"),
              "\u201CHarbour.xml\u201D is no longer in the themes folder. It may have been moved, renamed or deleted "
              "outside Tavolin; the list now shows the folder as it is.");
    EXPECT_TRUE(namesIn(trash()).empty());
}

// The kind of the page decides how a file is read, so a valid colour scheme is refused on the
// fonts page. The store's reason reaches the user with the file's name in front, and the list
// stays as it was.
TEST_F(SchemeListPageTest, ImportingAColorFileAsFontsIsRefusedWithTheStoresReason) {
    connectLibrary();
    auto view = page(Kind::fonts);
    static_cast<QToolButton*>(view->moreButton())->menu()->actions().front()->trigger();
    ASSERT_TRUE(view->importer());
    EXPECT_EQ(view->importer()->fileMode(), QFileDialog::ExistingFile);
    // Emits the dialog's own signal in place of a user picking a file; the dialog is then closed
    // by hand, which must not cancel the import already under way.
    Q_EMIT view->importer()->fileSelected(QString::fromStdString((colors() / "Brand.xml").string()));
    view->importer()->reject();
    ASSERT_TRUE(settle([&] { return model.lastError().has_value(); }));
    EXPECT_EQ(model.lastError(), "Brand.xml: fontScheme root not found");
    EXPECT_EQ(shownNames(*view), QStringList({"Arial Pair", "Caf\u00e9"}));
    EXPECT_FALSE(view->page().showsImporter());
}

TEST_F(SchemeListPageTest, ColorRowsShowTwelveSwatchesAndTheRowMenuDuplicatesRenamesAndReveals) {
    connectLibrary();
    auto view = page(Kind::colors);
    EXPECT_EQ(shownNames(*view), QStringList({"Brand", "Harbour"}));
    for (const auto& row : view->page().visibleRows()) EXPECT_EQ(row.swatches.size(), 12u);
    EXPECT_TRUE(view->unreadableSection()->isVisible());  // both pages list the unreadable files of both folders
    // A point just above the lower edge of the viewport, below the two rows: where there is no row
    // there is no menu.
    EXPECT_EQ(view->contextMenuAt(QPoint(10, view->list()->viewport()->height() - 2)), nullptr);

    QMenu* menu = view->contextMenuAt(rowPoint(*view, "Brand"));
    ASSERT_NE(menu, nullptr);
    menu->actions()[2]->trigger();  // "Duplicate"
    // The copy has to be listed before its row can be found for the rename below. It takes its
    // place in the sorted order, between "Brand" and "Harbour".
    ASSERT_TRUE(settle([&] { return model.colorSchemes().size() == 3; }));
    EXPECT_EQ(shownNames(*view), QStringList({"Brand", "Brand copy", "Harbour"}));

    view->contextMenuAt(rowPoint(*view, "Brand copy"))->actions()[1]->trigger();  // "Rename…"
    ASSERT_TRUE(view->renameDialog());
    auto* field = view->renameDialog()->findChild<QLineEdit*>("renameField");
    EXPECT_EQ(field->text(), "Brand copy");
    // The committed text replaces a selection; without one it would be inserted into "Brand copy".
    field->selectAll();
    QInputMethodEvent typed;  // typed through an input method, as Japanese is
    typed.setCommitString("\u30d6\u30e9\u30f3\u30c9 2026");
    QCoreApplication::sendEvent(field, &typed);
    view->renameDialog()->findChild<QPushButton*>("renameConfirm")->click();
    // The file on disk follows the new name, here with characters outside ASCII.
    ASSERT_TRUE(settle([&] { return std::filesystem::exists(colors() / "\u30d6\u30e9\u30f3\u30c9 2026.xml"); }));
    EXPECT_FALSE(view->page().renaming());

    view->contextMenuAt(rowPoint(*view, "Harbour"))->actions()[3]->trigger();  // "Show in File Manager"
    EXPECT_EQ(revealed, std::vector<Path>{colors() / "Harbour.xml"});
    view->contextMenuAt(rowPoint(*view, "Harbour"))->actions()[0]->trigger();  // "Edit…"
    EXPECT_NE(qobject_cast<TavolinWidgets::ColorSchemeEditorSheet*>(view->sheet()), nullptr);
    view->sheet()->reject();
}

// Uses the app's own model and relay, not those of the fixture, over the same folder. The request
// has to bring up the fonts page and open its editor, and the window's menu has to follow the
// actions that page offers: importing works at once, showing a file only after a row is selected.
TEST_F(SchemeListPageTest, TheWindowsNewFontSchemeShowsThePageWithItsEditorAndTheLibraryMenuFollowsIt) {
    TavolinApp app(InspectionServices::engine(), folder);
    TavolinWidgets::MainWindow window(app);
    window.show();
    bool connected = false;
    // Waits for the callback, since connectLibrary() would connect the fixture's model and not the
    // app's.
    app.libraryModel().connect(themes(), [&] { connected = true; });
    ASSERT_TRUE(settle([&] { return connected; }));

    TavolinCommands(app.commandRelay(), std::nullopt).create(SidebarSelection::libraryFonts);
    auto* shown = window.findChild<SchemeListView*>("libraryFonts");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(settle([&] { return shown->sheet() != nullptr; }));
    EXPECT_EQ(shown->page().editorID(), "create");
    shown->sheet()->reject();
    EXPECT_TRUE(TavolinTesting::menuAction(window, "Import\u2026")->isEnabled());
    EXPECT_FALSE(TavolinTesting::menuAction(window, "Show in File Manager")->isEnabled());
    select(*shown, "Caf\u00e9");
    EXPECT_TRUE(TavolinTesting::menuAction(window, "Show in File Manager")->isEnabled());
}

// A role shows its Latin face and, after a slash, its "Jpan" supplemental face. The East Asian
// face and the "Hang" entry are set here to prove that they are left out.
TEST(FontSummary, JoinsTheLatinAndJapaneseFacesOfEachRoleAroundAKatakanaDot) {
    using Themes::FontName;
    Themes::ThemeFontScheme both{Themes::ThemeID("F"), "Both", {.latin = FontName("Helvetica")}, faces("Georgia")};
    both.major.supplemental.emplace(Themes::ScriptTag("Jpan"), FontName("\u6e38\u30b4\u30b7\u30c3\u30af"));
    both.major.eastAsian = FontName("Not Shown");
    both.minor.supplemental.emplace(Themes::ScriptTag("Hang"), FontName("Batang"));
    EXPECT_EQ(fontSummary(both), "Helvetica / \u6e38\u30b4\u30b7\u30c3\u30af \u30FB Georgia");
    const Themes::ThemeFontScheme bodyOnly{Themes::ThemeID("F"), "Body", {}, faces("Georgia")};
    // The dot and its spaces stay when a role has no faces, so the text before the dot always
    // belongs to the major role and the text after it to the minor one.
    EXPECT_EQ(fontSummary(bodyOnly), " \u30FB Georgia");
    EXPECT_EQ(fontSummary({Themes::ThemeID("F"), "None", {}, {}}), " \u30FB ");
}

}  // namespace
