// Packages made to mislead the reader fail with the reader's or the package
// layer's errors, quickly and without reading outside the package.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include "DeckFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

std::optional<SlideError> readError(const TestDeck& deck, const PackageLimits& limits = {}) {
    return slideErrorOf([&] { (void)pptxCodec().implementation().read(deck.bytes(), ReadOptions(limits, true)); });
}

TestDeck deckWithSlideRelationship(const std::string& type, const std::string& target) {
    TestDeck deck;
    deck.slides[0].relationships = relationshipEntry("rIdX", deck.relationshipType(type), target);
    return deck;
}

TEST(HostilePackage, TargetsLeavingThePackageOrNamingNoPartAreRefused) {
    EXPECT_EQ(readError(deckWithSlideRelationship("image", "../../../etc/passwd")),
              SlideError::invalidRelationship("ppt/slides/slide1.xml", "パッケージの外を指す参照先"));
    EXPECT_EQ(readError(deckWithSlideRelationship("notesSlide", "../notesSlides/none.xml")),
              SlideError::missingPart("ppt/notesSlides/none.xml"));
    EXPECT_EQ(readError(deckWithSlideRelationship("image", "file:///etc/passwd"))->kind(),
              SlideError::Kind::invalidRelationship);
}

TEST(HostilePackage, ANotesRelationshipLeadingBackToTheSlideIsRefused) {
    EXPECT_EQ(readError(deckWithSlideRelationship("notesSlide", "slide1.xml")),
              SlideError::corruptedPackage("不正なnotes: ppt/slides/slide1.xml"));
}

TEST(HostilePackage, APartSharedByEverySlideCannotExpandTheReadWithoutBound) {
    TestDeck deck;
    deck.slides.clear();
    for (int index = 0; index < 20; ++index) {
        TestSlide slide;
        slide.id = std::to_string(256 + index);
        slide.relationships =
            relationshipEntry("rIdN", deck.relationshipType("notesSlide"), "../notesSlides/shared.xml");
        deck.slides.push_back(slide);
    }
    const std::string padding(100'000, ' ');
    const std::string text = "<p:txBody><a:bodyPr/><a:p/></p:txBody>";
    deck.parts["ppt/notesSlides/shared.xml"] = {deck.root("notes", "", shapeTree(shape("2", "", text))), notesType};
    const PackageLimits limits{.maxExpandedBytes = 1 << 20};
    EXPECT_EQ(readError(deck, limits), std::nullopt) << "a shared part of modest size";

    deck.parts["ppt/notesSlides/shared.xml"] = {deck.root("notes", "", shapeTree("") + padding), notesType};
    EXPECT_EQ(readError(deck, limits), SlideError::limitExceeded("ZIPの展開後バイト数"));
    EXPECT_EQ(readError(deck), std::nullopt) << "the same deck within the default limits";
    deck.relationshipParts["ppt/notesSlides/_rels/shared.xml.rels"] =
        relationshipEntry("rId1", deck.relationshipType("image"), "../media/a.png") + padding;
    deck.parts["ppt/notesSlides/shared.xml"] = {deck.root("notes", "", shapeTree(shape("2", "", text))), notesType};
    deck.parts["ppt/media/a.png"] = {"PNG", ""};
    EXPECT_EQ(readError(deck, limits), SlideError::limitExceeded("ZIPの展開後バイト数")) << "its relationships count";
    EXPECT_EQ(slideErrorOf([&] { (void)pptxCodec().implementation().inspect(deck.bytes(), limits); }), std::nullopt)
        << "a summary reads no slide";
}

TEST(HostilePackage, DeepOrCrowdedXMLIsRefused) {
    TestDeck deep;
    for (int level = 0; level < 200; ++level) deep.presentationExtra += "<p:x>";
    for (int level = 0; level < 200; ++level) deep.presentationExtra += "</p:x>";
    EXPECT_EQ(readError(deep)->kind(), SlideError::Kind::limitExceeded);

    TestDeck crowded;
    for (int index = 0; index < 100; ++index) crowded.presentationExtra += "<p:extLst/>";
    EXPECT_EQ(readError(crowded, PackageLimits{.maxXMLNodes = 50})->kind(), SlideError::Kind::limitExceeded);
}

}  // namespace
}  // namespace SlidePPTX
