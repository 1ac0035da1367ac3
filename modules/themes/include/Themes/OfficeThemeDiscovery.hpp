#pragma once
// Where Office keeps its themes folder under a home folder. These are the
// other desktop platform's locations, offered when a user connects a folder
// that holds them; nothing here creates or changes a file.
#include <filesystem>
#include <functional>
#include <vector>

namespace Themes::OfficeThemeDiscovery {

/// Answers whether a folder exists at a path; failures count as missing.
using FolderExists = std::function<bool(const std::filesystem::path&)>;

/// The three candidate themes folders, most likely first. Touches no file.
std::vector<std::filesystem::path> candidateThemesFolders(const std::filesystem::path& homeDirectory);

/// The candidates, in the same order, at which a folder exists (a plain file
/// does not count). By default asks the file system.
std::vector<std::filesystem::path> existingThemesFolders(const std::filesystem::path& homeDirectory,
                                                         const FolderExists& folderExists = {});

}  // namespace Themes::OfficeThemeDiscovery
