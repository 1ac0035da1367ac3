// Opens every real deck of the shared reference folder, when there is one. Never needed by CI:
// the folder is outside the project and the test skips without it.
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/EmbeddedFont.hpp>

#include <OOXMLTestSupport/CorpusDecks.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(PresentationCorpus, EveryDeckOpensWithOutlineAndWeight) {
    const auto folder = OOXMLTestSupport::corpusFolder();
    if (!folder) GTEST_SKIP() << "no reference decks here";
    const auto decks = OOXMLTestSupport::corpusDecks(*folder);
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
