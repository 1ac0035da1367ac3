#pragma once
// Makes the page of each sidebar selection, with the models and window services
// it needs. The collection page is the window's own, as it opens templates
// through the window; here it is only a heading that takes creation requests.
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
QWidget* makePage(Tavolin::SidebarSelection page, PageContext context);

}  // namespace TavolinWidgets
