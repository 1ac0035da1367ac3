// Opens every real deck of the shared reference folder, when there is one. Never needed by CI:
// the folder is outside the project and the test skips without it.
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/EmbeddedFont.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// TAVOLIN_CORPUS_DIR, else "shared/corpus/pptx" beside the source tree or one of its parents.
std::optional<fs::path> corpusFolder()
{
    if (const char* explicitFolder = std::getenv("TAVOLIN_CORPUS_DIR"))
        return fs::is_directory(explicitFolder) ? std::optional<fs::path>(explicitFolder) : std::nullopt;
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    if (!source)
        return std::nullopt;
    for (fs::path folder = fs::absolute(source); folder.has_relative_path(); folder = folder.parent_path()) {
        const fs::path candidate = folder.parent_path() / "shared" / "corpus" / "pptx";
        if (fs::is_directory(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::vector<fs::path> decksIn(const fs::path& folder)
{
    std::vector<fs::path> decks;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".pptx" || extension == ".pptm"))
            decks.push_back(entry.path());
    }
    std::sort(decks.begin(), decks.end());
    return decks;
}

} // namespace

TEST(PresentationCorpus, EveryDeckOpensWithOutlineAndWeight)
{
    const auto folder = corpusFolder();
    if (!folder)
        GTEST_SKIP() << "no reference decks here";
    const auto decks = decksIn(*folder);
    ASSERT_FALSE(decks.empty());
    for (const auto& path : decks) {
        SCOPED_TRACE(path.filename().string());
        try {
            const auto document = PPTXAdapter::PresentationDocument::open(path);
            EXPECT_FALSE(document.masterOutline().empty());
            const auto weight = document.weight(10);
            EXPECT_EQ(weight.fileSize, static_cast<std::int64_t>(fs::file_size(path)));
            EXPECT_LE(weight.largest.size(), 10u);
            EXPECT_EQ(document.themeSchemes().masters.size(), document.masterOutline().size());
            document.embeddedFonts();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}
