#pragma once
// The desktop's file manager, asked to show a file: over D-Bus its
// FileManager1 service shows the file selected in its folder; without that
// service the folder is opened instead. Nothing is reported either way.
#include <filesystem>

namespace Tavolin::DesktopFiles {

/// Shows the file selected in the file manager, or opens its folder.
void reveal(const std::filesystem::path& file);

}  // namespace Tavolin::DesktopFiles
