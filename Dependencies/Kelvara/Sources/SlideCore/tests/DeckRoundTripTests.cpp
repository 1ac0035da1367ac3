// Every XML part of a deck survives parse, serialize, parse: the decks built
// here, and real decks made by other software when a folder of them is at hand
// (TAVOLIN_CORPUS_DIR, else shared/corpus/pptx beside the source tree).
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/OPCPackage.hpp>

#include "PackageFixture.hpp"
#include "ReferenceDecks.hpp"

namespace SlideCore {
namespace {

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
    const std::optional<std::filesystem::path> folder = Testing::referenceDeckFolder();
    if (!folder) GTEST_SKIP() << "no folder of reference decks";
    for (const std::filesystem::path& deck : Testing::referenceDecks(*folder)) {
        SCOPED_TRACE(deck.filename().string());
        expectXMLPartsRoundTrip(std::make_shared<const Bytes>(Platform::readFile(deck)));
    }
}

}  // namespace
}  // namespace SlideCore
