/*
 * Gives the open presentation's file name, or an empty string without one.
 */
#include <Tavolin/presentation/WorkspaceHome.hpp>

namespace Tavolin {

std::string WorkspaceHome::continueFileName() const {
    return inspector_.url() ? inspector_.url()->filename().string() : std::string();
}

}  // namespace Tavolin
