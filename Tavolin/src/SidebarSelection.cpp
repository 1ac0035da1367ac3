/*
 * Maps sidebar entries to their stored identifier, title and symbol through one table, and turns
 * an identifier back into an entry. Both the table lookup and the page groups depend on the order
 * in which the enumerators are declared.
 */
#include <Tavolin/SidebarSelection.hpp>

namespace Tavolin {

namespace {

struct Row {
    std::string_view rawValue;
    std::string_view title;
    std::string_view symbol;
};

// Row order must match the enumerators' values, because row() uses the value as an index. Moving a
// row alone would give entries each other's titles and identifiers.
constexpr std::array<Row, 12> rows = {{
    {"home", "Home", "house"},
    {"presentationOverview", "Overview", "doc.richtext"},
    {"presentationAudit", "Audit", "checklist"},
    {"presentationFonts", "Fonts", "textformat.size"},
    {"presentationLanguage", "Language", "globe"},
    {"presentationStructure", "Slides & Themes", "rectangle.on.rectangle"},
    {"presentationFile", "Sharing review", "doc.text.magnifyingglass"},
    {"presentationRepair", "Repair", "wand.and.stars"},
    {"studioThemes", "My Themes", "paintpalette"},
    {"assets", "Templates & Themes", "square.stack.3d.up"},
    {"libraryFonts", "Theme Fonts", "textformat.alt"},
    {"libraryColors", "Theme Colors", "swatchpalette"},
}};

const Row& row(SidebarSelection selection) {
    return rows[static_cast<std::size_t>(selection)];
}

}  // namespace

std::string_view rawValue(SidebarSelection selection) {
    return row(selection).rawValue;
}
std::string_view title(SidebarSelection selection) {
    return row(selection).title;
}
std::string_view symbol(SidebarSelection selection) {
    return row(selection).symbol;
}

// The match is exact and case-sensitive: "assets" is found, "Assets" gives nullopt.
std::optional<SidebarSelection> sidebarSelection(std::string_view raw) {
    for (auto selection : allSidebarSelections)
        if (rawValue(selection) == raw) return selection;
    return std::nullopt;
}

// An enumerator declared between these two ends counts as a presentation page without further
// changes here.
bool isPresentationPage(SidebarSelection selection) {
    return selection >= SidebarSelection::presentationOverview && selection <= SidebarSelection::presentationRepair;
}

bool isLibraryPage(SidebarSelection selection) {
    return selection >= SidebarSelection::studioThemes && selection <= SidebarSelection::libraryColors;
}

}  // namespace Tavolin
