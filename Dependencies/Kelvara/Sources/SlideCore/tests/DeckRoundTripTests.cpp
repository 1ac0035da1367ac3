// Every XML part of a deck survives parse, serialize, parse: the decks built
// here, and real decks made by other software when a folder of them is at hand
// (TAVOLIN_CORPUS_DIR, else shared/corpus/pptx beside the source tree).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/OPCPackage.hpp>

#include "PackageFixture.hpp"

namespace SlideCore {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> corpusFolder() {
    if (const char* folder = std::getenv("TAVOLIN_CORPUS_DIR")) return fs::path(folder);
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    if (!source) return std::nullopt;
    for (fs::path folder = source; !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_directory(folder / "shared/corpus/pptx")) return folder / "shared/corpus/pptx";
        if (folder == folder.parent_path()) break;
    }
    return std::nullopt;
}

std::vector<fs::path> decks(const fs::path& folder) {
    std::vector<fs::path> result;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string extension = item.path().extension().string();
        if (extension == ".pptx" || extension == ".pptm") result.push_back(item.path());
    }
    std::sort(result.begin(), result.end());
    return result;
}

void expectXMLPartsRoundTrip(const SharedBytes& bytes) {
    EXPECT_NE(detectPresentationFormat(bytes), PresentationFormat::odp);
    const OPCPackage package(bytes);
    for (const std::string& path : package.archive().paths()) {
        if (!path.ends_with(".xml") && !path.ends_with(".rels")) continue;
        SCOPED_TRACE(path);
        const auto first = MarkupNode::parse(package.archive().read(path), path, {});
        const std::string text = first->xml();
        const auto second = MarkupNode::parse(Bytes(text.begin(), text.end()), path, {});
        EXPECT_EQ(second->xml(), text);
        EXPECT_EQ(second->text(), first->text());
    }
}

TEST(DeckRoundTrip, BuiltDecks) {
    using namespace Testing;
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        expectXMLPartsRoundTrip(
            std::make_shared<const Bytes>(ZIPWriter::write(minimalDeck(presentationType, strict), true)));
    }
}

TEST(DeckRoundTrip, ReferenceDecks) {
    const std::optional<fs::path> folder = corpusFolder();
    if (!folder) GTEST_SKIP() << "no folder of reference decks";
    for (const fs::path& deck : decks(*folder)) {
        SCOPED_TRACE(deck.filename().string());
        expectXMLPartsRoundTrip(std::make_shared<const Bytes>(Platform::readFile(deck)));
    }
}

}  // namespace
}  // namespace SlideCore
