#pragma once
// What the focused page offers to the Library menu and "Export Copy…". An
// empty action is one the page does not offer at the moment; each action works
// on the publishing page's own state.
#include <functional>

namespace Tavolin {

struct WorkspaceActions {
    std::function<void()> edit;
    std::function<void()> duplicate;
    std::function<void()> rename;
    std::function<void()> deleteItem;  // "delete"
    std::function<void()> importFiles;
    std::function<void()> exportCopy;  // "export"
    std::function<void()> reveal;
    std::function<void()> install;
};

}  // namespace Tavolin
