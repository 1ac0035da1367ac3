// The views both library pages share: the connect view, the "More" menu, the
// unreadable-files section and a scheme row's context menu.
#include <TavolinWidgets/library/LibraryViews.hpp>

#include "LibraryFolderTest.hpp"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;
using TavolinWidgets::LibraryConnectView;
using Path = std::filesystem::path;

// Dividers appear as "---", so one comparison checks the texts, their order and where the divider
// stands.
QStringList titles(const QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions()) shown << (action->isSeparator() ? QString("---") : action->text());
    return shown;
}

// The text must match exactly, including the single ellipsis character; null when no action has
// it.
QAction* actionTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

// Checks the finished menu and the item list from LibraryViews: the first for its texts and
// callbacks, the second for the destructive flag.
TEST(SchemeRowMenu, OffersFiveItemsThenDeleteLastAfterADivider) {
    QStringList ran;
    // Makes a callback that notes its own name. The name is copied into the callback, while the
    // list is shared by all five.
    auto record = [&ran](const char* name) { return [&ran, name] { ran << name; }; };
    QWidget parent;
    QMenu* menu = TavolinWidgets::makeSchemeRowMenu(
        {record("edit"), record("rename"), record("duplicate"), record("reveal"), record("delete")}, &parent);
    EXPECT_EQ(titles(*menu),
              QStringList({"Edit\u2026", "Rename\u2026", "Duplicate", "Show in File Manager", "---", "Delete"}));
    // Empty callbacks are enough here, since just the flags are read. Exactly one item is
    // destructive and it is the last.
    const auto items = LibraryViews::schemeRowMenu({});
    EXPECT_TRUE(items.back().destructive);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& item) { return item.destructive; }), 1);

    // Triggers the actions in menu order, so the expected list also proves the wiring: the fourth
    // title, "Show in File Manager", must run "reveal" and nothing else.
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) action->trigger();
    EXPECT_EQ(ran, QStringList({"edit", "rename", "duplicate", "reveal", "delete"}));
}

// Takes the scratch home from the fixture, which makes backups() a path inside the test's folder.
class LibraryViewsTest : public TavolinTesting::LibraryFolderTest {};

// Each entry just calls back: the menu opens neither the importer nor the file manager itself, so
// the test can count requests and compare paths.
TEST_F(LibraryViewsTest, MoreMenuAsksForTheImporterAndShowsTheBackupsFolderEvenBeforeItExists) {
    int importerRequests = 0;
    std::vector<Path> revealed;
    // The counter and the list are declared before the menu and so outlive the callbacks that
    // refer to them.
    TavolinWidgets::LibraryExtrasMenu more([&] { ++importerRequests; },
                                           [&](const Path& shown) { revealed.push_back(shown); });
    EXPECT_EQ(more.text(), "More");
    ASSERT_NE(more.menu(), nullptr);
    EXPECT_EQ(titles(*more.menu()), QStringList({"Import\u2026", "Show Backups in File Manager"}));
    actionTitled(*more.menu(), "Import\u2026")->trigger();
    actionTitled(*more.menu(), "Show Backups in File Manager")->trigger();
    EXPECT_EQ(importerRequests, 1);
    EXPECT_EQ(revealed, std::vector<Path>{backups()});
    // The path is handed over as it is; asking to see the backups must not create their folder.
    EXPECT_FALSE(std::filesystem::exists(backups()));
}

// setFiles() replaces the whole list, and the section's visibility follows from whether the new
// list is empty.
TEST_F(LibraryViewsTest, UnreadableSectionListsFileNamesWithTheirReasonAndHidesWhenEmpty) {
    TavolinWidgets::UnreadableFilesSection section;
    section.setFiles({});
    EXPECT_TRUE(section.isHidden());
    EXPECT_TRUE(section.rows().isEmpty());

    // Each entry pairs a full path with a reason. The row shows just the file name, without the
    // folder, and the reason becomes its tooltip.
    section.setFiles({{fonts() / "\u548c\u6587.xml", "\u548c\u6587.xml: fontScheme root not found"},
                      {colors() / "<b>Bold.xml", "malformed"}});
    EXPECT_FALSE(section.isHidden());
    // Fatal on a mismatch, because the next lines index both rows.
    ASSERT_EQ(section.rows().size(), 2);
    auto* first = section.rows()[0]->findChild<QLabel*>("unreadableName");
    auto* second = section.rows()[1]->findChild<QLabel*>("unreadableName");
    EXPECT_EQ(first->text(), "\u548c\u6587.xml");
    EXPECT_EQ(section.rows()[0]->toolTip(), "\u548c\u6587.xml: fontScheme root not found");
    // The leading tag must appear as typed. Under Qt's automatic text detection a label could take
    // it for rich text and swallow it, hence the fixed plain format checked next.
    EXPECT_EQ(second->text(), "<b>Bold.xml");
    EXPECT_EQ(second->textFormat(), Qt::PlainText);  // a file name is never markup

    // Going back to empty after rows were shown must hide the section too, not just an empty first
    // call.
    section.setFiles({});
    EXPECT_TRUE(section.isHidden());
}

TEST_F(LibraryViewsTest, PickingAFolderConnectsItAndTheFolderPickerStartsAtHomeWithoutAnOfficeFolder) {
    // SetUp puts this path into HOME without creating it; the picker needs a real folder to start
    // in.
    std::filesystem::create_directories(folder / "home");
    auto services = LibraryServices::platform();
    services.homeDirectory = [this] { return std::optional(folder / "home"); };
    LibraryModel model(services, settingsFile());
    // A precondition: the home start applies when there is no themes folder to suggest, so the
    // test stops here if this home yields one.
    ASSERT_FALSE(model.suggestedThemesFolder());
    LibraryConnectView view(model);
    view.choose();
    ASSERT_TRUE(view.showsPicker());
    EXPECT_EQ(view.picker()->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(view.picker()->directory().absolutePath(), QString::fromStdString((folder / "home").string()));
    // The open picker is reused; a new one per press would leave two file dialogs among the view's
    // children.
    view.choose();  // a second press finds the picker up
    EXPECT_EQ(view.findChildren<QFileDialog*>().size(), 1);

    // Emits the dialog's signal by hand in place of a click. That alone does not close the dialog,
    // so reject() follows, and the closing must not undo the choice just made.
    Q_EMIT view.picker()->fileSelected(QString::fromStdString(themes().string()));
    view.picker()->reject();
    // Both results are waited for, as the connection and the picker's removal may need the event
    // loop to run first.
    EXPECT_TRUE(TavolinTesting::waitUntil([&] { return model.isConnected(); }));
    EXPECT_EQ(model.themesFolder(), themes());
    EXPECT_TRUE(TavolinTesting::waitUntil([&] { return !view.showsPicker(); }));
}

// Replaces the platform's access call with one that refuses. The themes folder itself exists, so
// the refusal is the sole reason for the failure.
TEST_F(LibraryViewsTest, AFolderWithoutAccessLeavesTheModelDisconnectedWithTheAccessMessage) {
    auto services = LibraryServices::platform();
    services.startAccess = [](const Path&) { return false; };
    LibraryModel model(services, settingsFile());
    LibraryConnectView view(model);
    view.choose();
    ASSERT_TRUE(view.picker());
    Q_EMIT view.picker()->fileSelected(QString::fromStdString(themes().string()));
    // No waiting here: the refusal and its message are in place as soon as the signal has been
    // handled.
    EXPECT_FALSE(model.isConnected());
    EXPECT_EQ(model.lastError(), LibraryModel::accessRefusedMessage);
}

}  // namespace
