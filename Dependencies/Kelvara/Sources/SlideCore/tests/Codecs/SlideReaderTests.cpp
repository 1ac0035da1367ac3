// The lazy slide reader: opening checks the codec and the slide ids, slides
// and selections are looked up by id, a selection is checked whole before any
// slide is read and then walked in its own order, one slide per request.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/SlideError.hpp>
#include <SlideCore/SlideReader.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "../PackageFixture.hpp"
#include "../SlideErrorMatching.hpp"
#include "../TemporaryFolder.hpp"
#include "FakeCodec.hpp"
#include "SlideSourceCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

const ReadOptions readerOptions(PackageLimits{}, true);

struct ReaderRegistry {
    std::shared_ptr<CommaSlideCodec> implementation = std::make_shared<CommaSlideCodec>(PresentationFormat::pptx);
    CodecSet codecs{{Codec(implementation)}};

    SlideReader open(std::string_view ids) const {
        return SlideReader(sharedBytes(ids), codecs, PresentationFormat::pptx, readerOptions);
    }
    int reads() const { return *implementation->reads; }
};

std::vector<std::string> walk(SlideSequence::Iterator iterator) {
    std::vector<std::string> ids;
    while (auto result = iterator.next()) ids.push_back(result->slide.id.str());
    return ids;
}

std::vector<CanonicalText> ids(std::initializer_list<const char*> list) {
    return std::vector<CanonicalText>(list.begin(), list.end());
}

TEST(SlideReader, OpeningMapsEachIdToItsPositionAndReadsNoSlide) {
    const ReaderRegistry registry;
    const SlideReader reader = registry.open("a,b,c");

    EXPECT_EQ(reader.indices().at("c"), 2);
    EXPECT_EQ(reader.summary().slideCount, 3);
    EXPECT_EQ(reader.slideDescriptors()[1], (SlideDescriptor{"b", "", 2}));
    EXPECT_EQ(reader.slide("b").slide.id, "b");
    EXPECT_EQ(textOf(*reader.asset("media/x.png")), "asset:media/x.png");
    EXPECT_EQ(registry.reads(), 1);
}

TEST(SlideReader, OpeningRefusesEmptyOrRepeatedIdsAndCodecsThatCannotReadSlides) {
    const ReaderRegistry registry;
    for (const char* list : {"a,b,a", "a,,b"}) {
        EXPECT_EQ(slideErrorOf([&] { registry.open(list); }),
                  SlideError::corruptedPackage("空または重複reader slide ID"))
            << list;
    }

    const CodecSet wholeOnly({fakeCodec(PresentationFormat::odp, "odp")});
    const auto refusal =
        slideErrorOf([&] { SlideReader(sharedBytes("a"), wholeOnly, PresentationFormat::odp, readerOptions); });
    EXPECT_EQ(refusal, SlideError::unsupportedContainer("odpの選択readerは未提供です"));
    EXPECT_EQ(slideErrorOf([&] { SlideReader(sharedBytes("a"), wholeOnly, PresentationFormat::pptx, readerOptions); }),
              SlideError::noCodec(PresentationFormat::pptx));
}

TEST(SlideReader, AnUnknownIdIsNotFound) {
    const SlideReader reader = ReaderRegistry().open("a");
    EXPECT_EQ(slideErrorOf([&] { reader.slide("z"); }), SlideError::slideNotFound("z"));
}

TEST(SlideReader, SelectionsAreWalkedInTheirOwnOrder) {
    const ReaderRegistry registry;
    const SlideReader reader = registry.open("a,b,c");

    EXPECT_EQ(walk(reader.slides(SlideSelection::of(ids({"b", "a"}))).makeIterator()),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(walk(reader.slides(SlideSelection::all()).makeIterator()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(walk(reader.slides(SlideSelection::of({})).makeIterator()).empty());
    EXPECT_TRUE(walk(registry.open("").slides(SlideSelection::all()).makeIterator()).empty());
}

TEST(SlideReader, ABadSelectionFailsBeforeAnySlideIsRead) {
    const ReaderRegistry registry;
    const SlideReader reader = registry.open("a,b");
    for (const auto& [selection, offending] : std::vector<std::pair<std::vector<CanonicalText>, std::string>>{
             {ids({"a", "b", "a"}), "a"},
             {ids({"b", "z", "y"}), "z"},
         }) {
        EXPECT_EQ(slideErrorOf([&] { reader.slides(SlideSelection::of(selection)); }),
                  SlideError::invalidModel("欠落または重複した選択ID: " + offending));
    }
    EXPECT_EQ(registry.reads(), 0);
}

TEST(SlideReader, IteratorsReadOnDemandAndWalkTheirOwnPositions) {
    const ReaderRegistry registry;
    const SlideSequence sequence = registry.open("a,b").slides(SlideSelection::all());
    SlideSequence::Iterator first = sequence.makeIterator();
    SlideSequence::Iterator second = sequence.makeIterator();

    EXPECT_EQ(first.next()->slide.id, "a");
    EXPECT_EQ(registry.reads(), 1);
    EXPECT_EQ(second.next()->slide.id, "a");
    EXPECT_EQ(first.nextAsync().get()->slide.id, "b");
    EXPECT_FALSE(first.next());
}

TEST(SlideReader, ACancelledTaskReadsNothing) {
    const ReaderRegistry registry;
    SlideSequence::Iterator iterator = registry.open("a").slides(SlideSelection::all()).makeIterator();
    const Platform::CancellationToken token;
    const Platform::CancellationScope scope(token);
    token.cancel();

    EXPECT_THROW(iterator.next(), Platform::CancellationError);
    EXPECT_EQ(registry.reads(), 0);
}

TEST(SlideReader, AFileIsReadWholeAndItsFormatDetected) {
    const ReaderRegistry registry;
    const TemporaryFolder folder;
    ZIPWriter::Parts deck = minimalDeck();
    deck["ids.txt"] = bytesOf("a,b");
    const std::filesystem::path location = folder.path() / "deck";
    std::ofstream(location, std::ios::binary) << textOf(ZIPWriter::write(deck, true));

    EXPECT_EQ(registry.codecs.slideReader(location, readerOptions).slide("b").slide.id, "b");
    std::ofstream(location) << "a,b";
    EXPECT_EQ(slideErrorOf([&] { registry.codecs.slideReader(location, readerOptions); }), SlideError::unknownFormat());
}

}  // namespace
}  // namespace SlideCore
