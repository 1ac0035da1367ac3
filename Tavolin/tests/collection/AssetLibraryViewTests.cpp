// The "Templates & Themes" page in the window, offscreen, over the real
// collection and engine: import through the review sheet, the rows, the
// detail pane, inspection, the dialogs, the export panel and the error alert.
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/collection/AssetDetailPane.hpp>
#include <TavolinWidgets/collection/AssetLibraryView.hpp>

#include "../MenuTesting.hpp"
#include "../TestEnvironment.hpp"

#include <Tavolin/presentation/CountFormat.hpp>

#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace Tavolin;
using TavolinTesting::waitUntil;
using TavolinWidgets::AssetLibraryView;
using TavolinWidgets::MainWindow;

// Encodes a plain 160 by 90 picture to PNG bytes in memory. The import test expects exactly this
// size back from the row's decoration, so the two change together.
std::string pngPicture() {
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Writes a package with a single default slide whose main part is typed as a template. The
// extension comes from `path` alone, so the same package serves as .potx and .POTM. A picture goes
// in as docProps/thumbnail.png, and without one the row has only its symbol to show.
fs::path writeTemplate(const fs::path& path, bool withPicture = false) {
    PresentationTestSupport::PresentationBuilder deck;
    deck.mainContentType = PresentationTestSupport::templateMainType;
    deck.slides.push_back({});
    if (withPicture) deck.overrides["docProps/thumbnail.png"] = pngPicture();
    return deck.writeTo(path);
}

// Each test gets its own folder, an app over it and a shown window already on the assets page.
// Tests that need files write them straight into `assets` and then call reload(), because the list
// does not have them before that.
class AssetLibraryViewTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // The order counts: the base class provides `folder`, the app is built on it, and the window
    // takes the app by reference. The window is shown before the page is chosen because a child
    // widget is visible only inside a shown window, and view() goes by visibility.
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        assets = folder / "Office Assets";
        fs::create_directories(assets);
        app = std::make_unique<TavolinApp>(InspectionServices::engine(), folder);
        window = std::make_unique<MainWindow>(*app);
        window->show();
        app->commandRelay().setSelection(SidebarSelection::assets);
        ASSERT_TRUE(waitUntil([&] { return view() != nullptr; }));  // a new page shows on the next turn
    }

    /// The page shown; a page left stays until the event loop deletes it.
    AssetLibraryView* view() const {
        for (auto* page : window->findChildren<AssetLibraryView*>())
            if (page->isVisible()) return page;
        // Null means that no assets page is showing, which is how a test waits for the page to be
        // left. Pages are replaced on navigation, so call view() again rather than keep its
        // pointer.
        return nullptr;
    }

    // Runs the event loop until a child with this type and object name is visible. On a timeout it
    // returns the last lookup: null if there was none, or the widget that never showed. findChild
    // gives a single match, so tests that open a second dialog of the same name search
    // findChildren for the visible one instead.
    template <class Widget>
    Widget* waitFor(const char* name) const {
        Widget* found = nullptr;
        waitUntil([&] { return (found = window->findChild<Widget*>(name)) != nullptr && found->isVisible(); });
        return found;
    }

    // Looks the file up by its full path in the current list; a negative row means it is not
    // listed. The number holds only until the list changes.
    int rowOf(const std::string& name) const {
        return static_cast<const AssetRowModel*>(view()->list()->model())->rowOf(assets / name);
    }

    // setCurrentIndex makes the row both current and selected, as a plain click does. The pane and
    // the menus follow the selection, so being current alone would not be enough.
    void select(const std::string& name) {
        auto* list = view()->list();
        list->setCurrentIndex(list->model()->index(rowOf(name), 0));
    }

    TavolinWidgets::AssetDetailPane* pane() const { return window->findChild<TavolinWidgets::AssetDetailPane*>(); }

    // `title` is matched against the button's object name, not its text. That is why the favorite
    // button is found as "assetFavorite" while its text switches between adding and removing.
    QPushButton* paneButton(const char* title) const { return pane()->findChild<QPushButton*>(title); }

    /// Renames the selected asset to `name` through the pane's Rename dialog: the name the dialog
    /// opened with, or none when it did not open.
    std::optional<QString> renameSelected(const QString& name) {
        // The click has to return with the dialog open, since the lines below fill in and confirm
        // it from the same call.
        paneButton("Rename")->click();
        auto* rename = waitFor<QDialog>("renameDialog");
        if (rename == nullptr) return std::nullopt;
        auto* field = rename->findChild<QLineEdit*>("renameField");
        // Read before the field is cleared, or the prefilled name would be lost. The outcome of
        // the rename is not waited for here: callers wait for the new row or for the error alert.
        const QString opened = field->text();
        field->clear();
        QTest::keyClicks(field, name);
        rename->findChild<QPushButton*>("renameConfirm")->click();
        return opened;
    }

    // Members are destroyed in reverse order, so the window goes before the app it refers to. Keep
    // `app` declared above `window`.
    fs::path assets;
    std::unique_ptr<TavolinApp> app;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AssetLibraryViewTest, ImportRunsThroughTheReviewSheetAndRowsShowKindLinesAndPictures) {
    ASSERT_NE(view(), nullptr);
    const fs::path picked = folder / "Picked";
    fs::create_directories(picked);
    const auto pitch = writeTemplate(picked / "Pitch.potx", true);
    // No picture in this one, and a dot inside the name: it covers the symbol shown in place of a
    // picture.
    const auto plain = writeTemplate(picked / "Sales.Kickoff.potx");

    window->findChild<QPushButton*>("assetImport")->click();
    auto* picker = waitFor<QFileDialog>("assetPicker");
    ASSERT_NE(picker, nullptr);
    // The choice is made by emitting the picker's signal by hand. The reject that follows only
    // closes the picker and must not drop the files already handed over.
    Q_EMIT picker->filesSelected({QString::fromStdString(pitch.string()), QString::fromStdString(plain.string())});
    picker->reject();

    auto* review = waitFor<QDialog>("importReview");
    ASSERT_NE(review, nullptr);
    auto* files = review->findChild<QListWidget*>("importReviewFiles");
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "Pitch.potx");
    EXPECT_EQ(files->item(1)->text(), "Sales.Kickoff.potx");
    QTest::keyClick(review, Qt::Key_Return);  // "Import Copies" is the default button
    // Waits for both conditions, because the items could be listed while the import is still
    // finishing; the pending files and the error are read only after that.
    ASSERT_TRUE(waitUntil([&] { return app->assetLibrary().items().size() == 2 && !app->assetLibrary().isWorking(); }));
    EXPECT_TRUE(view()->page().pending().empty());
    EXPECT_FALSE(app->assetLibrary().error());

    auto* rows = view()->list()->model();
    const QModelIndex pitchRow = rows->index(rowOf("Pitch.potx"), 0);
    EXPECT_EQ(pitchRow.data(Qt::DisplayRole).toString(), "Pitch");
    EXPECT_EQ(pitchRow.data(AssetRowModel::kindLineRole).toString(), "PowerPoint \u00B7 POTX");
    // The first request for the decoration starts the load and gives a null image, so the row is
    // asked again until the picture has arrived.
    EXPECT_TRUE(waitUntil([&] { return !pitchRow.data(Qt::DecorationRole).value<QImage>().isNull(); }));
    EXPECT_EQ(pitchRow.data(Qt::DecorationRole).value<QImage>().size(), QSize(160, 90));
    const QModelIndex plainRow = rows->index(rowOf("Sales.Kickoff.potx"), 0);
    EXPECT_EQ(plainRow.data(AssetRowModel::symbolRole).toString(), "rectangle.on.rectangle");
    EXPECT_EQ(window->findChild<QLabel*>("assetCount")->text(), "2 items");
}

TEST_F(AssetLibraryViewTest, TheDetailPaneShowsTheFactsAndOnlyTheButtonsTheFileAllows) {
    // The extension is in capitals on purpose: the kind, the macro note and the Inspect button
    // must not depend on its case. The other two files hold plain text, so what the pane says of
    // them can come only from their names.
    writeTemplate(assets / "Deck.POTM", true);
    std::ofstream(assets / "Letter.dotm") << "letter";
    std::ofstream(assets / "Brand.thmx") << "theme";
    app->assetLibrary().reload();
    ASSERT_EQ(app->assetLibrary().items().size(), 3u);
    EXPECT_NE(window->findChild<QWidget*>("assetNoSelection"), nullptr);

    struct Case {
        const char* file;
        const char* name;
        bool macro;
        bool inspect;
    };
    // Deck.POTM carries macros and can be inspected, Letter.dotm carries macros but cannot be
    // inspected, and Brand.thmx has neither the note nor the button.
    for (const auto& c : {Case{"Deck.POTM", "Deck", true, true}, Case{"Letter.dotm", "Letter", true, false},
                          Case{"Brand.thmx", "Brand", false, false}}) {
        SCOPED_TRACE(c.file);
        select(c.file);
        ASSERT_TRUE(pane()->isVisible());
        EXPECT_EQ(pane()->findChild<QLabel*>("assetDetailName")->text(), c.name);
        // Plain text keeps a file name that looks like markup from being rendered as markup.
        EXPECT_EQ(pane()->findChild<QLabel*>("assetDetailName")->textFormat(), Qt::PlainText);
        EXPECT_EQ(pane()->findChild<QWidget*>("assetMacroNote")->isVisible(), c.macro);
        EXPECT_EQ(paneButton("Inspect Template")->isVisible(), c.inspect);
        const auto size = static_cast<std::int64_t>(fs::file_size(assets / c.file));
        bool sizeShown = false;
        bool dateShown = false;
        // Every label is searched for one whose whole text is the size or the date, so the test
        // does not depend on their order. The files were written moments ago, which makes today
        // the expected date.
        for (auto* label : pane()->findChildren<QLabel*>()) {
            sizeShown |= label->text().toStdString() == formatByteCount(size);
            dateShown |= label->text() == QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
        }
        EXPECT_TRUE(sizeShown);
        EXPECT_TRUE(dateShown);
    }

    select("Deck.POTM");
    auto* favorite = paneButton("assetFavorite");
    ASSERT_NE(favorite, nullptr);
    EXPECT_EQ(favorite->text(), "Add Favorite");
    favorite->click();
    EXPECT_EQ(favorite->text(), "Remove Favorite");
    // Favorites are kept by file name with its extension, in the case it has on disk.
    EXPECT_TRUE(app->assetLibrary().favorites().contains("Deck.POTM"));

    // A search that hides the selection shows the placeholder and disables the item actions of the menus.
    app->assetLibrary().setQuery("brand");
    EXPECT_FALSE(pane()->isVisible());
    EXPECT_FALSE(TavolinTesting::menuAction(*window, "Duplicate")->isEnabled());
    // Import needs no selected asset, so it stays enabled while Duplicate is off.
    EXPECT_TRUE(TavolinTesting::menuAction(*window, "Import\u2026")->isEnabled());
    // Nothing is selected anew here: clearing the search alone must bring the pane back, so a
    // search hides the selection without forgetting it.
    app->assetLibrary().setQuery("");
    EXPECT_TRUE(pane()->isVisible());
    EXPECT_TRUE(TavolinTesting::menuAction(*window, "Duplicate")->isEnabled());
}

TEST_F(AssetLibraryViewTest, InspectTemplateLandsOnTheOverviewAndADamagedTemplateRaisesTheAlert) {
    writeTemplate(assets / "Pitch.potx");
    // The text starts with a ZIP entry's signature but no package follows. The space after \x04
    // also ends the escape, which would otherwise swallow a following hex digit.
    std::ofstream(assets / "Damaged.potx") << "PK\x03\x04 not really a package";
    app->assetLibrary().reload();

    select("Damaged.potx");
    paneButton("Inspect Template")->click();
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = window->findChild<QMessageBox*>("alert")) != nullptr; }));
    EXPECT_EQ(alert->windowTitle(), "This presentation could not be opened");
    // A failed inspection leaves the user on the library page.
    EXPECT_EQ(app->commandRelay().selection(), SidebarSelection::assets);
    alert->accept();
    // Accepting the alert clears the error. Waiting for that keeps this failure from being
    // mistaken for the next one.
    ASSERT_TRUE(waitUntil([&] { return !app->inspectorModel().lastError(); }));

    // One that vanished since the listing is said to be gone, not damaged.
    writeTemplate(assets / "Gone.potx");
    app->assetLibrary().reload();
    select("Gone.potx");
    // Removed after the selection and without a reload, so the row and its Inspect button are
    // still there for a file that no longer is.
    fs::remove(assets / "Gone.potx");
    paneButton("Inspect Template")->click();
    alert = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The alert accepted earlier may still exist as a hidden child of the same name, so only a
        // visible one counts.
        for (auto* shown : window->findChildren<QMessageBox*>("alert"))
            if (shown->isVisible()) alert = shown;
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->text(),
              "Tavolin cannot find \u201CGone.potx\u201D. It may have been moved, renamed or deleted; open it "
              "from where it is now.");
    alert->accept();
    ASSERT_TRUE(waitUntil([&] { return !app->inspectorModel().lastError(); }));

    select("Pitch.potx");
    paneButton("Inspect Template")->click();
    ASSERT_TRUE(waitUntil([&] { return app->commandRelay().selection() == SidebarSelection::presentationOverview; }));
    // The inspector opens the library's own file, not a copy of it.
    EXPECT_EQ(app->inspectorModel().url(), assets / "Pitch.potx");
}

TEST_F(AssetLibraryViewTest, RenameOpensPrefilledAndTheTrashMovesNothingUntilConfirmed) {
    // The trash examined at the end lies under this home, so the object has to live until the last
    // check.
    const TavolinTesting::ScratchHome home(folder / "home");
    writeTemplate(assets / "Deck.final.potx");
    app->assetLibrary().reload();
    select("Deck.final.potx");

    // The library refuses this name, so the call yields both the prefilled text, "Deck.final" with
    // only the last extension dropped, and the error alert checked next.
    const std::optional<QString> opened = renameSelected("Board: Q3");
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, "Deck.final");
    QMessageBox* error = waitFor<QMessageBox>("assetError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->windowTitle(), "Library could not complete the operation");
    EXPECT_EQ(error->text(), AssetLibraryModel::badNameMessage);
    EXPECT_FALSE(view()->page().renamed());
    error->accept();
    // The error has to be gone before the trash steps, which end by checking that none was raised.
    ASSERT_TRUE(waitUntil([&] { return !app->assetLibrary().error(); }));

    paneButton("Delete")->click();
    auto* question = waitFor<QMessageBox>("trashQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), "Move library copy to Trash?");
    EXPECT_EQ(question->informativeText(),
              "The imported original stays unchanged. You can restore this copy from Trash.");
    EXPECT_TRUE(fs::exists(assets / "Deck.final.potx"));
    // Cancel must end the question and leave both the file and its row alone.
    question->button(QMessageBox::Cancel)->click();
    ASSERT_TRUE(waitUntil([&] { return !view()->page().deleting(); }));
    EXPECT_TRUE(fs::exists(assets / "Deck.final.potx"));
    EXPECT_EQ(app->assetLibrary().items().size(), 1u);

    // The Library menu's Delete asks the same, and "Move to Trash" moves the file and the row goes.
    app->assetLibrary().toggleFavorite(app->assetLibrary().items().front());
    select("Deck.final.potx");
    QAction* remove = TavolinTesting::menuAction(*window, "Delete");
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    question = nullptr;
    // The cancelled question can still be around under the same name, so the search takes the
    // visible one.
    ASSERT_TRUE(waitUntil([&] {
        for (auto* shown : window->findChildren<QMessageBox*>("trashQuestion"))
            if (shown->isVisible()) question = shown;
        return question != nullptr;
    }));
    auto* move = question->findChild<QPushButton*>("trashConfirm");
    ASSERT_NE(move, nullptr);
    QTest::mouseClick(move, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app->assetLibrary().items().empty(); }));
    EXPECT_FALSE(fs::exists(assets / "Deck.final.potx"));
    EXPECT_TRUE(fs::exists(home.trashFiles() / "Deck.final.potx"));
    // The file was made a favorite before it was trashed; its name must leave the favorites along
    // with the row.
    EXPECT_TRUE(app->assetLibrary().favorites().empty());
    EXPECT_FALSE(view()->page().deleting());
    EXPECT_FALSE(app->assetLibrary().error());
}

// After a rename the list takes the focus back and makes its first row current, unselected: the pane,
// the menus and their Delete must not act on that asset, which nobody chose.
TEST_F(AssetLibraryViewTest, ThePaneAndTheMenusFollowOnlyTheAssetTheUserSelected) {
    // Agenda sorts before Pitch and also before Board, the new name. It is therefore the first
    // row, the one the returning focus makes current, and never the renamed asset.
    writeTemplate(assets / "Agenda.potx");
    writeTemplate(assets / "Pitch.potx");
    app->assetLibrary().reload();
    select("Pitch.potx");
    ASSERT_TRUE(renameSelected("Board"));
    ASSERT_TRUE(waitUntil([&] { return rowOf("Board.potx") >= 0; }));

    // Sent by hand so the list handles the returning focus at this very point, whatever the window
    // system does.
    QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(view()->list(), &focusBack);
    // Without a current row the checks below would pass without testing anything; the case at hand
    // is a row that is current but not selected.
    ASSERT_TRUE(view()->list()->currentIndex().isValid());
    EXPECT_FALSE(view()->page().selectedItem());
    EXPECT_FALSE(pane()->isVisible());
    QAction* remove = TavolinTesting::menuAction(*window, "Delete");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());

    // A control-click on the selected row takes the selection, and the pane, away again.
    select("Agenda.potx");
    ASSERT_TRUE(waitUntil([&] { return pane()->isVisible(); }));
    // visualRect is in viewport coordinates, so the click below goes to the viewport and not to
    // the list itself.
    const QPoint agenda = view()->list()->visualRect(view()->list()->model()->index(rowOf("Agenda.potx"), 0)).center();
    QTest::mouseClick(view()->list()->viewport(), Qt::LeftButton, Qt::ControlModifier, agenda);
    EXPECT_FALSE(view()->page().selectedItem());
    EXPECT_FALSE(pane()->isVisible());
    EXPECT_FALSE(remove->isEnabled());

    // The arrow keys still choose: the row they move to is selected and shown.
    QTest::keyClick(view()->list(), Qt::Key_Down);
    // Agenda stayed current when it was deselected, so Down moves from row 0 to row 1, Board. The
    // assertion also guards the dereference below.
    ASSERT_TRUE(view()->page().selectedItem());
    EXPECT_EQ(view()->page().selectedItem()->url, assets / "Board.potx");
    EXPECT_TRUE(pane()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return TavolinTesting::menuAction(*window, "Delete")->isEnabled(); }));
}

TEST_F(AssetLibraryViewTest, TheContextMenuOffersTheSixEntriesAndExportAsksTheWindowsPanel) {
    writeTemplate(assets / "Pitch.potx");
    app->assetLibrary().reload();
    auto* list = view()->list();
    // A view normally lays out its items later, from the event loop. Doing it now gives visualRect
    // a real rectangle to aim at.
    list->doItemsLayout();
    // The menu is the test's to delete, which it does at the end, after its actions have been
    // triggered.
    QMenu* menu = view()->contextMenuAt(list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    // Separators become "-" so the comparison covers their place too. The entries at 0 and 1 are
    // triggered by index below, so a change of order affects those steps as well.
    for (QAction* action : menu->actions()) titles << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(titles, (QStringList{"Export Copy\u2026", "Duplicate", "Rename", "Show in File Manager", "-", "Delete"}));

    QString suggested;
    // Queued before the export is triggered, because that call does not return while the panel is
    // open. The callback runs inside the panel's own event loop, and `suggested` is still alive
    // since the trigger returns only afterwards.
    QTimer::singleShot(0, window.get(), [&] {
        waitUntil([&] { return window->findChild<QFileDialog*>("exportPanel") != nullptr; });
        if (auto* panel = window->findChild<QFileDialog*>("exportPanel")) {
            // value(0) gives an empty string when nothing is preselected, so the check after the
            // trigger fails instead of reading past the list.
            suggested = panel->selectedFiles().value(0);
            EXPECT_FALSE(panel->testOption(QFileDialog::DontUseNativeDialog));  // the desktop's panel, as for opening
            panel->reject();
        }
    });
    menu->actions()[0]->trigger();  // the panel runs modally until the timer closes it
    EXPECT_TRUE(suggested.endsWith("/Pitch.potx")) << suggested.toStdString();

    menu->actions()[1]->trigger();  // Duplicate
    // The copy gets its number before the extension, and both the file and its row are there as
    // soon as the trigger returns.
    EXPECT_TRUE(fs::exists(assets / "Pitch 2.potx"));
    EXPECT_EQ(app->assetLibrary().items().size(), 2u);
    delete menu;
}

TEST_F(AssetLibraryViewTest, TheFileMenusImportOpensThePickerOnceFromAnotherPage) {
    app->commandRelay().setSelection(SidebarSelection::home);
    ASSERT_TRUE(waitUntil([&] { return view() == nullptr; }));
    // The page left behind, not yet deleted, no longer speaks for the menus.
    app->assetLibrary().setQuery("zz");
    EXPECT_FALSE(TavolinTesting::menuAction(*window, "Import\u2026")->isEnabled());
    TavolinTesting::menuAction(*window, "Import Templates && Themes\u2026")->trigger();
    ASSERT_TRUE(waitUntil([&] { return view() != nullptr; }));
    auto* picker = waitFor<QFileDialog>("assetPicker");
    ASSERT_NE(picker, nullptr);
    picker->reject();
    ASSERT_TRUE(waitUntil([&] { return !view()->page().showsImporter(); }));
    // The request to import must be used up once the picker has opened. Left in place, it could
    // open the picker again on the next visit, which the rest of the test rules out.
    EXPECT_FALSE(app->commandRelay().creationTarget());

    app->commandRelay().setSelection(SidebarSelection::home);
    app->commandRelay().setSelection(SidebarSelection::assets);
    ASSERT_TRUE(waitUntil([&] { return view() != nullptr; }));
    // The condition is never true, so this simply runs the event loop for 200 ms and gives an
    // unwanted picker time to appear.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(view()->page().showsImporter());
}

}  // namespace
