/*
 * Builds the menu bar as plain values: four titled sections of items with title, shortcut, enabled
 * flag and callback. A callback takes one of two paths: it writes a request or a page into the
 * shared CommandRelay, or it is a copy of one that the page supplied in its WorkspaceActions.
 * Enabled flags are worked out while the lists are built, so the menus have to be built again once
 * a document opens or closes or the page's actions change.
 */
#include <Tavolin/AppCommands.hpp>

#include <Platform/Identity.hpp>

namespace Tavolin {

namespace {

// Leaves submenu and destructive at their defaults; callers that need them set them on the
// returned value.
MenuCommand item(std::string title, std::string symbol, std::string shortcut, bool enabled,
                 std::function<void()> action) {
    MenuCommand command;
    command.title = std::move(title);
    command.symbol = std::move(symbol);
    command.shortcut = std::move(shortcut);
    command.enabled = enabled;
    command.action = std::move(action);
    return command;
}

std::string repairPageTitle(RepairPage page) {
    switch (page) {
        case RepairPage::typography:
            return "Typography";
        case RepairPage::structure:
            return "Slides & Themes";
        case RepairPage::sharing:
            return "Sharing";
        case RepairPage::review:
            return "Review & Save";
    }
    // Reached only by a value outside the four enumerators above; leaving out a default case lets
    // a compiler warn when a new page has no title.
    return {};
}

std::string repairPageSymbol(RepairPage page) {
    switch (page) {
        case RepairPage::typography:
            return "textformat";
        case RepairPage::structure:
            return "rectangle.on.rectangle";
        case RepairPage::sharing:
            return "person.2";
        case RepairPage::review:
            return "checkmark.seal";
    }
    return {};
}

// Menu actions outlive the commands value that made them, so they hold only the relay.
void createIn(CommandRelay& relay, SidebarSelection page) {
    // The page switch comes last, so whatever reacts to the new selection finds the target and
    // identifier already in place. A fresh UUID makes each request distinct, even two in a row for
    // the same page.
    relay.setCreationTarget(page);
    relay.setCreationID(Platform::makeUUID());
    relay.setSelection(page);
}

}  // namespace

// Without actions, Export Copy and the Library commands come out disabled. The relay is held by
// reference, here and in the menu callbacks, so it must outlive both.
TavolinCommands::TavolinCommands(CommandRelay& relay, std::optional<WorkspaceActions> actions)
    : relay_(relay), actions_(std::move(actions)) {}

void TavolinCommands::create(SidebarSelection page) const {
    createIn(relay_, page);
}

std::vector<MenuSection> TavolinCommands::menus() const {
    return {{"File", fileItems()},
            {"View", viewItems()},
            {"Library", libraryItems()},
            {"Presentation", presentationItems()}};
}

std::vector<MenuCommand> TavolinCommands::fileItems() const {
    // Capturing this local reference binds the callbacks to the relay itself, so they stay valid
    // after the function returns; naming relay_ inside them would capture this instead.
    CommandRelay& relay = relay_;
    const bool open = relay.documentOpen();
    // The outer lambda takes the page and the inner one keeps a copy of it, since the parameter is
    // gone by the time the item is chosen.
    auto creating = [&relay](SidebarSelection page) { return [&relay, page] { createIn(relay, page); }; };
    MenuCommand newMenu = item("New", "plus", "", true, {});
    newMenu.submenu = {
        item("New Theme", "paintpalette", "", true, creating(SidebarSelection::studioThemes)),
        item("New Font Scheme", "textformat.alt", "", true, creating(SidebarSelection::libraryFonts)),
        item("New Color Scheme", "swatchpalette", "", true, creating(SidebarSelection::libraryColors)),
    };
    // Either branch gives a copy, and the const reference keeps that temporary alive to the end of
    // the function.
    const auto& exportCopy = actions_ ? actions_->exportCopy : std::function<void()>{};
    return {
        item("Open Presentation\u2026", "folder", "Ctrl+O", true, [&relay] { relay.requestOpen(); }),
        newMenu,
        item("Import Templates & Themes\u2026", "square.and.arrow.down.on.square", "Ctrl+Shift+I", true,
             creating(SidebarSelection::assets)),
        item("Close Presentation", "xmark.circle", "", open, [&relay] { relay.requestClose(); }),
        MenuCommand::separator(),
        item("Save Repaired Copy\u2026", "square.and.arrow.down", "Ctrl+S", true, [&relay] { relay.requestSave(); }),
        item("Export Copy\u2026", "square.and.arrow.up", "Ctrl+Shift+E", bool(exportCopy), exportCopy),
    };
}

std::vector<MenuCommand> TavolinCommands::viewItems() const {
    CommandRelay& relay = relay_;
    const bool open = relay.documentOpen();
    auto showing = [&relay](SidebarSelection page) { return [&relay, page] { relay.setSelection(page); }; };
    auto page = [&](SidebarSelection selection, bool enabled) {
        return item(std::string(title(selection)), std::string(symbol(selection)), "", enabled, showing(selection));
    };
    // Home is enabled only while no presentation is open and the five presentation pages only
    // while one is, so the two groups are never available together.
    std::vector<MenuCommand> items = {page(SidebarSelection::home, !open)};
    for (auto selection : {SidebarSelection::presentationOverview, SidebarSelection::presentationFonts,
                           SidebarSelection::presentationStructure, SidebarSelection::presentationFile,
                           SidebarSelection::presentationRepair})
        items.push_back(page(selection, open));
    for (auto selection : {SidebarSelection::studioThemes, SidebarSelection::assets, SidebarSelection::libraryFonts,
                           SidebarSelection::libraryColors})
        items.push_back(page(selection, true));
    return items;
}

std::vector<MenuCommand> TavolinCommands::libraryItems() const {
    auto action = [this](std::function<void()> WorkspaceActions::*member) {
        return actions_ ? (*actions_).*member : std::function<void()>{};
    };
    // The presence of a callback decides the enabled flag: a page that supplies no rename leaves
    // Rename listed but disabled. The item keeps its own copy of the callback and does not reach
    // back into actions_.
    auto calling = [&](std::string title, std::string symbol, std::string shortcut,
                       std::function<void()> WorkspaceActions::*member) {
        auto call = action(member);
        return item(std::move(title), std::move(symbol), std::move(shortcut), bool(call), call);
    };
    MenuCommand remove = calling("Delete", "trash", "", &WorkspaceActions::deleteItem);
    remove.destructive = true;
    return {
        calling("Edit\u2026", "pencil", "", &WorkspaceActions::edit),
        calling("Duplicate", "plus.square.on.square", "Ctrl+D", &WorkspaceActions::duplicate),
        calling("Rename", "character.cursor.ibeam", "", &WorkspaceActions::rename),
        calling("Import\u2026", "square.and.arrow.down", "", &WorkspaceActions::importFiles),
        calling("Install to Office Library", "arrow.down.app", "", &WorkspaceActions::install),
        MenuCommand::separator(),
        calling("Show in File Manager", "folder", "", &WorkspaceActions::reveal),
        remove,
    };
}

std::vector<MenuCommand> TavolinCommands::presentationItems() const {
    CommandRelay& relay = relay_;
    const bool open = relay.documentOpen();
    std::vector<MenuCommand> items = {
        item("Change All Fonts\u2026", "textformat", "Ctrl+Alt+F", true,
             [&relay] { relay.showEditor(TypographyEditor::fonts); }),
        item("Change Proofing Languages\u2026", "globe", "", true,
             [&relay] { relay.showEditor(TypographyEditor::languages); }),
        MenuCommand::separator(),
    };
    for (auto page : allRepairPages)
        items.push_back(item(repairPageTitle(page), repairPageSymbol(page), "", open, [&relay, page] {
            // Set before the selection, so the repair view's page is already the chosen one when
            // the switch happens.
            relay.setRepairPage(page);
            relay.setSelection(SidebarSelection::presentationRepair);
        }));
    items.push_back(MenuCommand::separator());
    items.push_back(item("Preview Changes", "eye", "Ctrl+R", true, [&relay] { relay.requestPreview(); }));
    return items;
}

}  // namespace Tavolin
