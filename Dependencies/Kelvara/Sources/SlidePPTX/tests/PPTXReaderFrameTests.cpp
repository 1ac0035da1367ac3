#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/ReadSession.hpp>

#include "DeckFixture.hpp"
#include "PackageFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;

PPTXReader minimalReader() {
    auto data = std::make_shared<const Bytes>(ZIPWriter::write(minimalDeck(), true));
    return PPTXReader::open(data, ReadOptions(PackageLimits(), true));
}

TEST(PPTXReaderFrame, ExtraPartsTakePrecedenceAndMissingPartsAreRefused) {
    PPTXReader reader = minimalReader();
    EXPECT_EQ(reader.tree("ppt/slides/slide1.xml")->name(), "sld");

    reader.extraParts[CanonicalText("ppt/slides/slide1.xml")] = bytesOf(R"(<p:notes xmlns:p="urn:x"/>)");
    EXPECT_EQ(reader.tree("ppt/slides/slide1.xml")->name(), "notes");

    try {
        reader.tree("ppt/slides/slide9.xml");
        FAIL() << "a missing part was read";
    } catch (const SlideError& error) {
        EXPECT_EQ(error.kind(), SlideError::Kind::missingPart);
    }
}

TEST(PPTXReaderFrame, CopiesShareTheWarningCollectorAndTableBudget) {
    const PPTXReader reader = minimalReader();
    const PPTXReader copy = reader;
    copy.tableBudget->used += 4;
    EXPECT_EQ(reader.tableBudget->used, 4);
    EXPECT_EQ(reader.warnings.get(), copy.warnings.get());
}

TEST(ReadSession, PartsTheSlidesShareAreParsedOnceForEveryReaderOfTheSession) {
    Testing::TestDeck deck;
    deck.core = "<dc:title>T</dc:title>";
    deck.slides.clear();
    for (const std::string id : {"256", "257", "258"}) {
        Testing::TestSlide slide;
        slide.id = id;
        slide.notes = "";
        deck.slides.push_back(slide);
    }
    const std::shared_ptr<const ReadSession> session = ReadSession::open(deck.bytes(), Testing::withNotes.limits);

    const std::optional<ReadResult> shown = readForShowingSlide(session, Testing::withNotes, 1);
    ASSERT_TRUE(shown.has_value());
    // presentation, core properties, the shown slide and its notes
    EXPECT_EQ(session->parseCount(), 4u);

    const ReadResult whole = PPTXReader(session, Testing::withNotes).read();
    EXPECT_EQ(whole.presentation.slides.at(1), shown->presentation.slides.at(1));
    EXPECT_EQ(session->parseCount(), 8u) << "only the other slides and their notes are new";
    (void)PPTXReader(session, Testing::withNotes).read();
    EXPECT_EQ(session->parseCount(), 12u) << "a whole read keeps no slide of its own";
    EXPECT_EQ(session->tree("ppt/presentation.xml"), session->tree("ppt/presentation.xml"));
}

}  // namespace
}  // namespace SlidePPTX
