#pragma once
// The pages of the window. Raw values are the case names.
#include <array>
#include <optional>
#include <string_view>

namespace Tavolin {

enum class SidebarSelection {
    home,
    presentationOverview,
    presentationAudit,
    presentationFonts,
    presentationLanguage,
    presentationStructure,
    presentationFile,
    presentationRepair,
    studioThemes,
    assets,
    libraryFonts,
    libraryColors,
};

/// All twelve, in declaration order.
inline constexpr std::array<SidebarSelection, 12> allSidebarSelections = {
    SidebarSelection::home,
    SidebarSelection::presentationOverview,
    SidebarSelection::presentationAudit,
    SidebarSelection::presentationFonts,
    SidebarSelection::presentationLanguage,
    SidebarSelection::presentationStructure,
    SidebarSelection::presentationFile,
    SidebarSelection::presentationRepair,
    SidebarSelection::studioThemes,
    SidebarSelection::assets,
    SidebarSelection::libraryFonts,
    SidebarSelection::libraryColors,
};

std::string_view rawValue(SidebarSelection selection);
std::optional<SidebarSelection> sidebarSelection(std::string_view rawValue);
/// The label of its sidebar row and menu item.
std::string_view title(SidebarSelection selection);
/// The name of its symbol image.
std::string_view symbol(SidebarSelection selection);

/// presentationOverview through presentationRepair.
bool isPresentationPage(SidebarSelection selection);
/// studioThemes through libraryColors.
bool isLibraryPage(SidebarSelection selection);

}  // namespace Tavolin
