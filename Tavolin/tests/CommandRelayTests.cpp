/*
 * Checks how the menu table and the command relay work together, with no window involved.
 * TavolinCommands builds menus from a relay and an optional set of focused actions, and running a
 * menu item's action changes the relay or calls one of those actions. The tests then read the
 * relay's state or count its Qt signals. Each test makes its own relay, so none depends on the
 * order they run in.
 */
#include <Tavolin/AppCommands.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Tavolin;

// Title to enabled state of every item of every menu (submenus included).
std::map<std::string, bool> enabledStates(const TavolinCommands& commands) {
    std::map<std::string, bool> states;
    // The type is spelt out as std::function because the lambda calls itself, which an auto
    // variable cannot do in its own initializer.
    std::function<void(const std::vector<MenuCommand>&)> visit = [&](const auto& items) {
        for (const auto& item : items) {
            // Titles are the keys, so if two items shared a title the one visited later would win.
            // Separators are left out, but items with a submenu get an entry of their own.
            if (!item.isSeparator) states[item.title] = item.enabled;
            visit(item.submenu);
        }
    };
    for (const auto& menu : commands.menus()) visit(menu.items);
    return states;
}

// Looks only at the direct items of each menu, not in submenus. The result points into the menus
// passed in, so they must outlive it.
const MenuCommand& find(const std::vector<MenuSection>& menus, const std::string& title) {
    for (const auto& menu : menus)
        for (const auto& item : menu.items)
            if (item.title == title) return item;
    throw std::runtime_error("no menu item " + title);
}

TEST(TavolinCommands, ItemsAreEnabledByTheOpenDocumentAndTheFocusedActions) {
    const std::vector<std::string> presentationItems = {"Overview",       "Fonts",   "Slides & Themes",
                                                        "Sharing review", "Repair",  "Close Presentation",
                                                        "Typography",     "Sharing", "Review & Save"};
    const std::vector<std::string> alwaysEnabled = {
        "Open Presentation\u2026", "New Font Scheme", "Save Repaired Copy\u2026", "My Themes", "Theme Colors",
        "Change All Fonts\u2026",  "Preview Changes"};
    const std::vector<std::string> libraryItems = {
        "Edit\u2026",           "Duplicate", "Rename",           "Import\u2026", "Install to Office Library",
        "Show in File Manager", "Delete",    "Export Copy\u2026"};
    for (bool open : {false, true}) {
        CommandRelay relay;
        relay.setDocumentOpen(open);
        // With no focused actions the library items stay disabled, whether or not a document is
        // open.
        const auto states = enabledStates(TavolinCommands(relay, std::nullopt));
        EXPECT_EQ(states.at("Home"), !open);
        for (const auto& title : presentationItems) EXPECT_EQ(states.at(title), open) << title;
        for (const auto& title : alwaysEnabled) EXPECT_TRUE(states.at(title)) << title;
        for (const auto& title : libraryItems) EXPECT_FALSE(states.at(title)) << title;
    }

    CommandRelay relay;
    int renamed = 0;
    WorkspaceActions actions;
    actions.rename = [&renamed] { ++renamed; };
    // An empty body is enough: an item is enabled because its action is set, whatever that action
    // does.
    actions.exportCopy = [] {};
    const TavolinCommands commands(relay, actions);
    const auto states = enabledStates(commands);
    for (const auto& title : libraryItems)
        EXPECT_EQ(states.at(title), title == "Rename" || title == "Export Copy\u2026") << title;
    find(commands.menus(), "Rename").action();
    EXPECT_EQ(renamed, 1);
}

TEST(TavolinCommands, ShortcutsFollowTheMenuTable) {
    CommandRelay relay;
    const auto menus = TavolinCommands(relay, std::nullopt).menus();
    const std::map<std::string, std::string> shortcuts = {
        {"Open Presentation\u2026", "Ctrl+O"},
        {"Import Templates & Themes\u2026", "Ctrl+Shift+I"},
        {"Save Repaired Copy\u2026", "Ctrl+S"},
        {"Export Copy\u2026", "Ctrl+Shift+E"},
        {"Duplicate", "Ctrl+D"},
        {"Change All Fonts\u2026", "Ctrl+Alt+F"},
        {"Preview Changes", "Ctrl+R"},
        {"Close Presentation", ""},
    };
    // An empty string in the table means that the item has no shortcut.
    for (const auto& [title, shortcut] : shortcuts) EXPECT_EQ(find(menus, title).shortcut, shortcut) << title;
}

TEST(CommandRelay, ShowEditorAsksForAPresentationWhenNoneIsOpen) {
    CommandRelay relay;
    relay.showEditor(TypographyEditor::fonts);
    EXPECT_EQ(relay.openRequests(), 1);
    EXPECT_FALSE(relay.editor());

    relay.setDocumentOpen(true);
    relay.showEditor(TypographyEditor::fonts);
    // The count stays at 1 from the first call: with a document open, the editor is set and no
    // further open is requested.
    EXPECT_EQ(relay.openRequests(), 1);
    EXPECT_EQ(relay.editor(), TypographyEditor::fonts);
}

TEST(CommandRelay, CreationCommandsAreNewRequestsEachTime) {
    CommandRelay relay;
    const auto menus = TavolinCommands(relay, std::nullopt).menus();
    const auto& newMenu = find(menus, "New");
    // Reached by position because find does not descend into submenus; the title check below
    // catches a change of order.
    const auto& newFontScheme = newMenu.submenu.at(1);
    ASSERT_EQ(newFontScheme.title, "New Font Scheme");

    int requests = 0;
    QObject::connect(&relay, &CommandRelay::creationIDChanged, [&] { ++requests; });
    newFontScheme.action();
    // Kept as a copy, so that the second run cannot change the value it is compared with.
    const std::string first = relay.creationID();
    newFontScheme.action();
    EXPECT_NE(relay.creationID(), first);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::libraryFonts);
    EXPECT_EQ(relay.selection(), SidebarSelection::libraryFonts);

    find(menus, "Import Templates & Themes\u2026").action();
    EXPECT_EQ(relay.creationTarget(), SidebarSelection::assets);
    EXPECT_EQ(relay.selection(), SidebarSelection::assets);
}

TEST(CommandRelay, EqualValuesNotifyNobodyAndCountersAlwaysDo) {
    CommandRelay relay;
    int selections = 0, previews = 0;
    QObject::connect(&relay, &CommandRelay::selectionChanged, [&] { ++selections; });
    QObject::connect(&relay, &CommandRelay::previewRequestsChanged, [&] { ++previews; });
    // A new relay already has home selected, so this sends no signal. The first change to assets
    // sends one and its repeat none, which makes 1 in all, while both preview requests count.
    relay.setSelection(SidebarSelection::home);
    relay.setSelection(SidebarSelection::assets);
    relay.setSelection(SidebarSelection::assets);
    relay.requestPreview();
    relay.requestPreview();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(relay.previewRequests(), 2);
}

TEST(SidebarSelection, RawValuesTitlesAndSymbols) {
    for (auto selection : allSidebarSelections) EXPECT_EQ(sidebarSelection(rawValue(selection)), selection);
    // Lookup goes by raw value; a string that is not one gives an empty result instead of a
    // default page.
    EXPECT_FALSE(sidebarSelection("Home"));
    EXPECT_FALSE(sidebarSelection(""));
    // The title shown to the user need not resemble the enumerator's name.
    EXPECT_EQ(title(SidebarSelection::presentationFile), "Sharing review");
    EXPECT_EQ(symbol(SidebarSelection::presentationFile), "doc.text.magnifyingglass");
    EXPECT_EQ(rawValue(SidebarSelection::libraryColors), "libraryColors");
}

}  // namespace
