#pragma once
// The menu bar as data: every item with its title, symbol, shortcut, whether
// it is enabled and what it does. A command only changes the command relay or
// calls an action of the focused page; the views build real menus from this.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Tavolin/CommandRelay.hpp>
#include <Tavolin/WorkspaceActions.hpp>

namespace Tavolin {

struct MenuCommand {
    std::string title;
    std::string symbol;
    /// Portable key sequence text ("Ctrl+O", "Ctrl+Alt+F"); empty for none.
    std::string shortcut;
    bool enabled = true;
    std::function<void()> action;
    bool destructive = false;
    bool isSeparator = false;
    std::vector<MenuCommand> submenu;

    static MenuCommand separator() {
        MenuCommand item;
        item.isSeparator = true;
        return item;
    }
};

struct MenuSection {
    /// "File", "View", "Library" or "Presentation".
    std::string title;
    std::vector<MenuCommand> items;
};

class TavolinCommands {
public:
    /// `actions` are those the focused page publishes, absent when none does.
    TavolinCommands(CommandRelay& relay, std::optional<WorkspaceActions> actions);

    std::vector<MenuSection> menus() const;

    /// Asks a library page to start creating something new, and shows it.
    void create(SidebarSelection page) const;

private:
    std::vector<MenuCommand> fileItems() const;
    std::vector<MenuCommand> viewItems() const;
    std::vector<MenuCommand> libraryItems() const;
    std::vector<MenuCommand> presentationItems() const;

    CommandRelay& relay_;
    std::optional<WorkspaceActions> actions_;
};

}  // namespace Tavolin
