#pragma once
// Finding a window's menu items by their shown title, for the window tests.
#include <TavolinWidgets/MainWindow.hpp>

#include <QMenu>
#include <QMenuBar>

namespace TavolinTesting {

/// The item titled `title` in any of the window's menus; null when there is none.
inline QAction* menuAction(TavolinWidgets::MainWindow& window, const QString& title) {
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == title) return action;
    return nullptr;
}

}  // namespace TavolinTesting
