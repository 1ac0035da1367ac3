#pragma once
// The page for each sidebar selection: the real page where one exists, else
// the page in its simplest form, offering only the buttons and reactions the
// rest of the window relies on until the real page replaces it.
#include <QWidget>

class QUndoStack;

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/WorkspaceActions.hpp>

namespace TavolinWidgets {

struct PageContext {
    Tavolin::TavolinApp& app;
    /// A page that offers Library actions publishes them here while shown.
    std::function<void(std::optional<Tavolin::WorkspaceActions>)> publishActions;
    /// The save panel for a repaired copy: where to save it, absent when the user cancels.
    std::function<std::optional<std::filesystem::path>(const std::string& suggestedName)> chooseDestination;
    /// The window's undo history, for pages whose changes Edit > Undo takes back.
    QUndoStack* undoStack = nullptr;
};

/// A new page for a selection; its own state starts over each time.
QWidget* makePlaceholderPage(Tavolin::SidebarSelection page, PageContext context);

}  // namespace TavolinWidgets
