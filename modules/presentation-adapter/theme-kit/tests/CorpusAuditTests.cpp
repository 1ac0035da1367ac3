// Audits every real deck of the shared reference folder, when there is one; skips without it.
// A deck the adapter refuses must be refused with a PresentationThemeError, never a crash.
#include <PresentationThemeKit/DocumentAudit.hpp>

#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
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

} // namespace

TEST(CorpusAudit, EveryDeckIsAuditedOrRefusedCleanly)
{
    const auto folder = corpusFolder();
    if (!folder)
        GTEST_SKIP() << "no reference decks here";
    std::vector<fs::path> decks;
    for (const auto& entry : fs::directory_iterator(*folder)) {
        if (entry.is_regular_file() && (entry.path().extension() == ".pptx" || entry.path().extension() == ".pptm"))
            decks.push_back(entry.path());
    }
    std::sort(decks.begin(), decks.end());
    int audited = 0;
    for (const auto& path : decks) {
        SCOPED_TRACE(path.filename().string());
        try {
            const auto document = PPTXAdapter::PresentationDocument::open(path);
            const auto inventory = document.inspect();
            EXPECT_EQ(inventory.partCounts.size(), 10u);
            PresentationThemeKit::audit(document, {std::set<Themes::FontName>{}, {Themes::LanguageTag("en-US")}});
            ++audited;
        } catch (const PresentationModel::PresentationThemeError& error) {
            std::cout << path.filename().string() << ": " << error.description() << "\n";
        }
    }
    EXPECT_GT(audited, 0);
}
