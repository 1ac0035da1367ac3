#pragma once
// The optional folder of real decks made by other software. Tests that use it skip when it is absent,
// so nothing in the build depends on it.

#include <filesystem>
#include <optional>
#include <vector>

namespace OOXMLTestSupport {

// TAVOLIN_CORPUS_DIR, else "shared/corpus/pptx" beside the source tree (TAVOLIN_SOURCE_DIR) or one of
// its parents; nothing when neither exists.
std::optional<std::filesystem::path> corpusFolder();

// The presentation files (.pptx, .pptm, .potx, .potm) of a folder, sorted by path.
std::vector<std::filesystem::path> corpusDecks(const std::filesystem::path& folder);

}  // namespace OOXMLTestSupport
