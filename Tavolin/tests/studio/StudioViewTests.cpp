// The "My Themes" page and its design editor in the main window, offscreen,
// driven as a user would: create, save, duplicate, delete and undo; the menus'
// New Theme; the library menus and Install while the library is disconnected.
#include <TavolinWidgets/MainWindow.hpp>
#include <TavolinWidgets/library/FontSchemeEditorSheet.hpp>
#include <TavolinWidgets/library/SchemePreviews.hpp>
#include <TavolinWidgets/studio/StudioDesignEditor.hpp>
#include <TavolinWidgets/studio/StudioView.hpp>

#include <Tavolin/TavolinApp.hpp>
#include <Themes/ThemeDesignsFile.hpp>

#include "../MenuTesting.hpp"
#include "StudioSamples.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace TavolinWidgets;
using Tavolin::SidebarSelection;
using Tavolin::StudioPage;
using TavolinTesting::waitUntil;

/// An item of the window's menus, submenus included.
QAction* anyMenuAction(QMenu* menu, const QString& title) {
    // Searches depth first and returns the first exact match. An entry's own title is compared
    // before its submenu is searched, so the outer entry wins over an equal title inside it.
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
        if (action->menu())
            if (QAction* found = anyMenuAction(action->menu(), title)) return found;
    }
    return nullptr;
}

// The titles in the menu bar itself are not compared, only the entries below them. Without a match
// the result is null, and the tests use it directly, so the titles must be exact, ellipsis
// included.
QAction* windowMenuAction(MainWindow& window, const QString& title) {
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            if (QAction* found = anyMenuAction(menu->menu(), title)) return found;
    return nullptr;
}

// Reads the text each row offers to assistive tools, which the tests expect to equal the design's
// name.
std::vector<std::string> rowNames(const StudioView& view) {
    std::vector<std::string> names;
    for (int row = 0; row < view.list()->count(); ++row)
        names.push_back(view.list()->item(row)->data(Qt::AccessibleTextRole).toString().toStdString());
    return names;
}

class StudioViewTest : public TavolinTesting::TemporaryFolderTest {
protected:
    // Decodes the file itself, so comparing it with the rows shows whether the page and the disk
    // agree.
    std::vector<std::string> namesOnDisk() const {
        std::ifstream stream(folder / "Theme Designs.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        std::vector<std::string> names;
        for (const auto& design : Themes::ThemeDesignsFile::decode(text)) names.push_back(design.name);
        return names;
    }

    StudioView* showStudio(MainWindow& window, Tavolin::TavolinApp& app) {
        app.commandRelay().setSelection(SidebarSelection::studioThemes);
        StudioView* view = nullptr;
        // Switching pages may take a few turns of the event loop, so the view is looked up again
        // on each poll. After a timeout the result is whatever the last poll found, possibly null,
        // which is why callers assert it.
        waitUntil([&] { return (view = window.findChild<StudioView*>()) && view->isVisible(); });
        return view;
    }
};

TEST_F(StudioViewTest, CreateSaveDuplicateDeleteAndUndoBringsTheDesignBackInPlace) {
    Tavolin::TavolinApp app(Tavolin::InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    StudioView* view = showStudio(window, app);
    ASSERT_TRUE(view);
    // With no designs yet, the empty state offers its own button for creating one and the tool
    // button stays hidden.
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->toolButton(StudioPage::newAction)->isVisible());

    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(view->editor());
    StudioDesignEditor* editor = view->editor();
    EXPECT_EQ(editor->nameField()->text(), "New Theme");
    EXPECT_EQ(editor->fontPreview()->majorSample()->font().family(), "Arial");
    // Asks whether the captions were hidden explicitly. A plain visibility check would also be
    // false for a shown caption whose parent is not visible.
    EXPECT_TRUE(editor->fontsCaption()->isHidden() && editor->colorsCaption()->isHidden());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // Waits for the view to let go of the editor before the rows are read.
    ASSERT_TRUE(waitUntil([&] { return view->editor() == nullptr; }));
    EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"New Theme"}));
    EXPECT_EQ(namesOnDisk(), rowNames(*view));
    EXPECT_TRUE(window.undoStack().canUndo());

    // The menu command acts on the selected row, so a row has to be selected first.
    view->list()->setCurrentRow(0);
    windowMenuAction(window, "Duplicate")->trigger();
    EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"New Theme", "New Theme 2"}));

    // Selects the original again, so that the delete hits New Theme whatever the duplicate did to
    // the selection.
    view->list()->setCurrentRow(0);
    QTest::mouseClick(view->toolButton(StudioPage::deleteAction), Qt::LeftButton);
    EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"New Theme 2"}));
    EXPECT_EQ(namesOnDisk(), rowNames(*view));
    // The deleted design was the selected one, so nothing is left for the button to act on.
    EXPECT_FALSE(view->toolButton(StudioPage::deleteAction)->isEnabled());

    window.undoStack().undo();
    // The design returns to the first row, its old place, and not to the end behind its copy.
    EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"New Theme", "New Theme 2"}));
    EXPECT_EQ(namesOnDisk(), rowNames(*view));
    window.undoStack().redo();
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"New Theme 2"}));
}

TEST_F(StudioViewTest, NewThemeFromAnotherPageOpensTheEditorOnce) {
    Tavolin::TavolinApp app(Tavolin::InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    // Starts from the home page, so the command has to switch pages as well as open the editor.
    ASSERT_EQ(app.commandRelay().selection(), SidebarSelection::home);
    windowMenuAction(window, "New Theme")->trigger();
    StudioView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = window.findChild<StudioView*>()) && view->editor(); }));
    // Lets the event loop run on, so that a second editor opened by a late repeat of the request
    // would be there to be counted.
    QTest::qWait(50);
    EXPECT_EQ(window.findChildren<StudioDesignEditor*>().size(), 1);
    EXPECT_EQ(view->editor()->nameField()->text(), "New Theme");
    EXPECT_FALSE(app.commandRelay().creationTarget());

    // Escape drops the new design.
    QTest::keyClick(view->editor(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return view->editor() == nullptr; }));
    // The editor worked on a design that was never saved, so closing it leaves the model empty.
    EXPECT_TRUE(app.studioModel().designs().empty());
}

// The page is made for the request before the window holds it: the sheet must still open over the
// window, not in a corner of the screen on a page that has no window yet.
TEST_F(StudioViewTest, NewThemeFromAnotherPageOpensItsEditorOverTheWindow) {
    Tavolin::TavolinApp app(Tavolin::InspectionServices::engine(), folder);
    MainWindow window(app);
    window.show();
    windowMenuAction(window, "New Theme")->trigger();
    StudioView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = window.findChild<StudioView*>()) && view->editor(); }));
    // A widget has no window handle until its native window is created, so the sheet must be on
    // screen before its handle is used below.
    ASSERT_TRUE(waitUntil([&] { return view->editor()->isVisible(); }));
    EXPECT_EQ(view->editor()->parentWidget()->window(), &window);
    // The transient parent is what ties the sheet to the main window for the window system. The
    // widget parent alone, checked above, does not show that this link was made.
    EXPECT_EQ(view->editor()->windowHandle()->transientParent(), window.windowHandle());
    // Closes the sheet while the window and the app still exist.
    view->editor()->reject();
}

TEST_F(StudioViewTest, WhileDisconnectedInstallAndTheLibraryMenusAreUnavailable) {
    Tavolin::TavolinApp app(Tavolin::InspectionServices::engine(), folder);
    // Stored before the window is made, so the page has a row from the start and the test need not
    // go through the editor.
    app.studioModel().save(StudioSamples::design("1", "Brand", StudioSamples::faces("Arial", "Yu Gothic")));
    MainWindow window(app);
    window.show();
    StudioView* view = showStudio(window, app);
    ASSERT_TRUE(view);
    view->list()->setCurrentRow(0);
    // Edit is enabled for the same selection, which shows that Install is disabled for want of a
    // library and not of a design.
    EXPECT_TRUE(view->toolButton(StudioPage::editAction)->isEnabled());
    EXPECT_FALSE(view->toolButton(StudioPage::installAction)->isEnabled());
    EXPECT_FALSE(windowMenuAction(window, "Install to Office Library")->isEnabled());
    EXPECT_TRUE(windowMenuAction(window, "Edit\u2026")->isEnabled());
    QMenu* menu = view->contextMenu(Themes::ThemeID("1"));
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_FALSE(menu->actions()[2]->isEnabled());
    // An identifier that no design has gives a menu without entries, not a null pointer.
    EXPECT_TRUE(view->contextMenu(Themes::ThemeID("gone"))->isEmpty());

    // Double-click opens the editor on the row's design.
    view->list()->itemActivated(view->list()->item(0));
    ASSERT_TRUE(view->editor());
    StudioDesignEditor* editor = view->editor();
    // The design has Arial and Yu Gothic as heading faces, and the sample text uses the Japanese
    // one.
    EXPECT_EQ(editor->fontPreview()->majorSample()->font().family(), "Yu Gothic");
    EXPECT_FALSE(editor->fontsLibraryMenu()->isEnabled());
    EXPECT_FALSE(editor->colorsLibraryMenu()->isEnabled());
    // Editing the fonts stays possible without a library; only the two menus that pick from it are
    // disabled.
    QTest::mouseClick(editor->editFontsButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->schemeSheet());
    EXPECT_TRUE(qobject_cast<FontSchemeEditorSheet*>(editor->schemeSheet()));
    editor->schemeSheet()->reject();

    // Typing goes on at the end of the three spaces, and the first other character makes the name
    // valid. Return then saves it, and the row shows the name with its leading spaces, so nothing
    // is trimmed.
    editor->nameField()->clear();
    QTest::keyClicks(editor->nameField(), "   ");
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    QTest::keyClicks(editor->nameField(), "Brand 2026");
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view->editor() == nullptr; }));
    EXPECT_EQ(rowNames(*view), (std::vector<std::string>{"   Brand 2026"}));
}

TEST_F(StudioViewTest, ChoosingFromTheLibraryKeepsTheDesignsSchemeIdentifiers) {
    // The editor is tested without the main window: a plain widget is its parent and a lambda
    // receives the design in place of the page.
    Tavolin::LibraryModel library(QString::fromStdString((folder / "settings.conf").string()));
    Themes::ThemeFontScheme fonts{Themes::ThemeID("LIB-F"), "Office Japanese",
                                  StudioSamples::faces("Calibri", "Yu Gothic"), StudioSamples::faces("Calibri")};
    auto colors = Tavolin::defaultColorScheme();
    colors.setName("Ocean");
    StudioSamples::connectLibrary(library, folder / "Themes", fonts, colors);
    // Declared before the editor is opened, because the callback writes to it by reference. It
    // stays empty unless the save really arrives.
    std::optional<Themes::ThemeDesign> saved;
    QWidget window;
    window.show();
    auto* editor = StudioDesignEditor::open(&window, StudioSamples::design("1", "Brand"), library,
                                            [&](const Themes::ThemeDesign& design) { saved = design; });
    ASSERT_TRUE(editor->fontsLibraryMenu()->isEnabled());
    // The library holds exactly one scheme of each kind, as the helper has checked, so the first
    // entry is the one meant.
    editor->fontsLibraryMenu()->menu()->actions().front()->trigger();
    editor->colorsLibraryMenu()->menu()->actions().front()->trigger();
    EXPECT_EQ(editor->fontPreview()->majorSample()->font().family(), "Yu Gothic");
    EXPECT_FALSE(editor->fontsCaption()->isHidden());
    EXPECT_EQ(editor->colorsCaption()->text(), "From library: Ocean");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(saved);
    // The design keeps F-1 and C-1 although the content came from the library. Only the bare name
    // Ocean is stored as the source; the words before it belong to the caption.
    EXPECT_EQ(saved->fonts.id, Themes::ThemeID("F-1"));
    EXPECT_EQ(saved->colors.id(), Themes::ThemeID("C-1"));
    EXPECT_EQ(saved->colorsSourceName, "Ocean");
}

}  // namespace
