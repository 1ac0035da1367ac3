#include "OOXMLTestSupport/CorpusDecks.hpp"

#include <algorithm>
#include <cstdlib>

namespace OOXMLTestSupport {

namespace fs = std::filesystem;

std::optional<fs::path> corpusFolder() {
    if (const char* explicitFolder = std::getenv("TAVOLIN_CORPUS_DIR"))
        return fs::is_directory(explicitFolder) ? std::optional<fs::path>(explicitFolder) : std::nullopt;
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    if (!source) return std::nullopt;
    for (fs::path folder = fs::absolute(source); folder.has_relative_path(); folder = folder.parent_path()) {
        const fs::path candidate = folder.parent_path() / "shared" / "corpus" / "pptx";
        if (fs::is_directory(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<fs::path> corpusDecks(const fs::path& folder) {
    std::vector<fs::path> decks;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() &&
            (extension == ".pptx" || extension == ".pptm" || extension == ".potx" || extension == ".potm"))
            decks.push_back(entry.path());
    }
    std::sort(decks.begin(), decks.end());
    return decks;
}

}  // namespace OOXMLTestSupport
