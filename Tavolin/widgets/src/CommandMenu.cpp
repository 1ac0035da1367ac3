#include <TavolinWidgets/CommandMenu.hpp>

#include <TavolinWidgets/SymbolIcon.hpp>

#include "UIText.hpp"

#include <QMenu>

namespace TavolinWidgets {

void fillMenu(QMenu& menu, const std::vector<Tavolin::MenuCommand>& items) {
    for (const auto& item : items) {
        if (item.isSeparator) {
            menu.addSeparator();
            continue;
        }
        const QIcon icon = item.symbol.empty() ? QIcon() : symbolIcon(item.symbol);
        if (!item.submenu.empty()) {
            fillMenu(*menu.addMenu(icon, literal(item.title)), item.submenu);
            continue;
        }
        QAction* action = menu.addAction(icon, literal(item.title));
        if (!item.shortcut.empty()) action->setShortcut(QKeySequence(text(item.shortcut)));
        action->setEnabled(item.enabled);
        // Qt's menus have no destructive style: such an item is known by its place, last after a divider.
        if (item.action) QObject::connect(action, &QAction::triggered, &menu, [run = item.action] { run(); });
    }
}

}  // namespace TavolinWidgets
