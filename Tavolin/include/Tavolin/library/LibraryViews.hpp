#pragma once
// What the "Theme Fonts" and "Theme Colors" pages share, as data: the texts
// and symbols of the connect view, the restart notice, the "More" menu and the
// unreadable-files section; the items of a scheme row's context menu; and the
// page header each page passes. The views draw these; each item only calls
// the action its page supplies.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <Tavolin/AppCommands.hpp>
#include <Themes/UnreadableSchemeFile.hpp>

namespace Tavolin::LibraryViews {

// Shown in place of a page while no themes folder is connected.
inline constexpr const char* connectTitle = "Connect Office Theme Library";
inline constexpr const char* connectSymbol = "folder.badge.gearshape";
inline constexpr const char* connectDescription =
    "Grant access to the Office Themes folder to manage the Theme Fonts and Theme Colors PowerPoint uses.";
inline constexpr const char* chooseFolderTitle = "Choose Folder\u2026";

// Shown while a change waits for PowerPoint to restart.
inline constexpr const char* restartNotice = "Restart PowerPoint to see the changes in its menus.";
inline constexpr const char* restartSymbol = "arrow.trianglehead.2.clockwise";

inline constexpr const char* moreTitle = "More";
inline constexpr const char* moreSymbol = "ellipsis.circle";
inline constexpr const char* importTitle = "Import\u2026";
inline constexpr const char* showBackupsTitle = "Show Backups in File Manager";

inline constexpr const char* unreadableHeader = "Files that could not be read";
inline constexpr const char* unreadableSymbol = "exclamationmark.triangle";

/// The actions of a scheme row's context menu; the page supplies them.
struct SchemeRowActions {
    std::function<void()> onEdit;
    std::function<void()> onRename;
    std::function<void()> onDuplicate;
    std::function<void()> onReveal;
    std::function<void()> onDelete;
};

/// "Edit…", "Rename…", "Duplicate", "Show in File Manager", a divider, then
/// "Delete" (destructive). Each item runs its action at once.
std::vector<MenuCommand> schemeRowMenu(const SchemeRowActions& actions);

/// The "More" menu: "Import…" asks the page for its importer; the other item
/// shows the backups folder, which need not exist yet.
std::vector<MenuCommand> libraryExtrasMenu(std::function<void()> showImporter,
                                           std::function<void(const std::filesystem::path&)> reveal);

/// One row of the unreadable-files section: the file's name, and why it could not be read.
struct UnreadableRow {
    std::string title;
    std::string help;
};
/// Empty when every file could be read: the section then shows nothing.
std::vector<UnreadableRow> unreadableRows(const std::vector<Themes::UnreadableSchemeFile>& files);

/// The page header: a large symbol beside a title and a subtitle.
struct PageHeader {
    const char* title;
    const char* subtitle;
    const char* symbol;
};
inline constexpr PageHeader fontsHeader{"The right voice for every slide.",
                                        "Create a font pair, then use it from Office\u2019s theme menus.",
                                        "textformat"};
inline constexpr PageHeader colorsHeader{
    "A palette worth keeping.", "Build a consistent set of colors for your Office documents.", "swatchpalette"};

}  // namespace Tavolin::LibraryViews
