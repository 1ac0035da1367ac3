#pragma once
// Builds a real menu from menu commands (titles, symbols, shortcuts, enabled
// states, separators and submenus), for the menu bar and the pages alike.
#include <vector>

#include <Tavolin/AppCommands.hpp>

class QMenu;

namespace TavolinWidgets {

/// Appends the items to the menu; each item runs its command's action.
void fillMenu(QMenu& menu, const std::vector<Tavolin::MenuCommand>& items);

}  // namespace TavolinWidgets
