#pragma once
// Real decks made by other software, for optional checks that run only where a
// folder of them is at hand: TAVOLIN_CORPUS_DIR, else shared/corpus/pptx beside
// the source tree (TAVOLIN_SOURCE_DIR). Tests skip when there is none.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace SlideCore::Testing {

inline std::optional<std::filesystem::path> referenceDeckFolder() {
    namespace fs = std::filesystem;
    if (const char* folder = std::getenv("TAVOLIN_CORPUS_DIR")) return fs::path(folder);
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    if (!source) return std::nullopt;
    for (fs::path folder = source; !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_directory(folder / "shared/corpus/pptx")) return folder / "shared/corpus/pptx";
        if (folder == folder.parent_path()) break;
    }
    return std::nullopt;
}

/// The .pptx and .pptm files of the folder, sorted by name.
inline std::vector<std::filesystem::path> referenceDecks(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> result;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string extension = item.path().extension().string();
        if (extension == ".pptx" || extension == ".pptm") result.push_back(item.path());
    }
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace SlideCore::Testing
