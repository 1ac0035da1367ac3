/*
 * Lists the places below a home directory where Office on the Mac may keep user themes, and
 * narrows them to the folders that exist. The result keeps the order of the candidates.
 */
#include <Themes/OfficeThemeDiscovery.hpp>

#include <system_error>

namespace Themes::OfficeThemeDiscovery {

namespace {

bool folderExistsOnDisk(const std::filesystem::path& path) {
    // The overload with an error code does not throw, so a folder that cannot be examined counts
    // as absent.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::vector<std::filesystem::path> candidateThemesFolders(const std::filesystem::path& homeDirectory) {
    const auto groupContainer = homeDirectory / "Library/Group Containers/UBF8T346G9.Office";
    return {
        groupContainer / "User Content.localized/Themes.localized",
        groupContainer / "User Content/Themes",
        homeDirectory / "Library/Application Support/Microsoft/Office/User Templates/My Themes",
    };
}

std::vector<std::filesystem::path> existingThemesFolders(const std::filesystem::path& homeDirectory,
                                                         const FolderExists& folderExists) {
    std::vector<std::filesystem::path> existing;
    for (auto& candidate : candidateThemesFolders(homeDirectory)) {
        // An empty folderExists selects the check on disk; passing one lets a caller decide
        // without touching it.
        const bool exists = folderExists ? folderExists(candidate) : folderExistsOnDisk(candidate);
        if (exists) existing.push_back(std::move(candidate));
    }
    return existing;
}

}  // namespace Themes::OfficeThemeDiscovery
