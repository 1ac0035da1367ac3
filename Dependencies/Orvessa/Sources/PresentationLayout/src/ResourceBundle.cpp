#include "ResourceBundle.hpp"

#include <system_error>
#include <vector>

#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

namespace Orvessa::PresentationLayout {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> candidateFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back(executable.parent_path());
    // Set by the build to the install's share folder for the program.
    folders.emplace_back(ORVESSA_INSTALL_DATA_DIR);
    return folders;
}

}  // namespace

std::optional<fs::path> findBundle(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        const fs::path bundle = folder / DrawingPresetDefinitions::bundleName;
        std::error_code error;
        if (fs::is_directory(bundle, error)) return bundle;
    }
    return std::nullopt;
}

const std::optional<fs::path>& presentationLayoutBundle() {
    static const std::optional<fs::path> bundle = findBundle(candidateFolders());
    return bundle;
}

}  // namespace Orvessa::PresentationLayout
