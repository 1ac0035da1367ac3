#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/ReadSession.hpp>

#include "DeckFixture.hpp"
#include "PackageFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;
using namespace SlidePPTX::Testing;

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

// Slides whose findings repeat within a slide, across slides (three notes parts
// shared by every slide, first met at slides 0 to 2) and only at one slide, beside
// findings of the presentation part, the package's parts and a layout and a
// master, which no whole read reads. Every `tableEvery`-th slide holds a table
// of four cells; `brokenSlide` has no shape tree.
TestDeck findingsDeck(int slideCount, int tableEvery = 0, int brokenSlide = -1) {
    TestDeck deck;
    deck.presentationExtra = "<p:custShowLst/><p:extLst/>";
    deck.parts["ppt/vbaProject.bin"] = {"x", ""};
    deck.parts["ppt/charts/chart1.xml"] = {"<c/>", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"};
    deck.parts["ppt/slideLayouts/slideLayout1.xml"] = {deck.root("sldLayout", "", shapeTree("") + "<p:unknown/>"),
                                                       layoutType};
    deck.parts["ppt/slideMasters/slideMaster1.xml"] = {deck.root("sldMaster", "", shapeTree("") + "<p:unknown/>"),
                                                       masterType};
    for (int notes = 0; notes < 3; ++notes) {
        const std::string text = "<a:p><a:shared" + std::to_string(notes) + "/><a:odd/></a:p>";
        deck.parts["ppt/notesSlides/notesSlide" + std::to_string(notes) + ".xml"] = {
            deck.root("notes", "", shapeTree("<p:sp><p:txBody><a:bodyPr/>" + text + "</p:txBody></p:sp>")), notesType};
    }
    const std::string table =
        R"(<p:graphicFrame><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table">)"
        R"(<a:tbl><a:tblGrid><a:gridCol w="914400"/><a:gridCol w="914400"/></a:tblGrid>)"
        R"(<a:tr h="1"><a:tc/><a:tc/></a:tr><a:tr h="1"><a:tc/><a:tc/></a:tr></a:tbl>)"
        R"(</a:graphicData></a:graphic></p:graphicFrame>)";
    deck.slides.clear();
    for (int index = 0; index < slideCount; ++index) {
        TestSlide slide;
        slide.id = std::to_string(256 + index);
        const std::string text = "<a:p><a:own" + std::to_string(index % 5) + "/><a:own0/></a:p>";
        const std::string children = shape("2", "", "<p:txBody><a:bodyPr/>" + text + "</p:txBody>") +
                                     (tableEvery > 0 && index % tableEvery == 0 ? table : "");
        slide.body = index == brokenSlide ? "<p:cSld/>" : shapeTree(children);
        if (index % 4 == 1) slide.body += "<p:extLst/>";
        slide.relationships = relationshipEntry("rIdN", deck.relationshipType("notesSlide"),
                                                "../notesSlides/notesSlide" + std::to_string(index % 3) + ".xml");
        deck.slides.push_back(slide);
    }
    return deck;
}

// A read's warnings, or the error it fails with.
struct ReadOutcome {
    std::vector<SlideWarning> warnings;
    std::optional<SlideError> error;
};

ReadOutcome outcomeOf(const std::function<std::vector<SlideWarning>()>& read) {
    ReadOutcome outcome;
    outcome.error = slideErrorOf([&] { outcome.warnings = read(); });
    return outcome;
}

/// The whole read's outcome, after checking that the warnings-only read has the same.
ReadOutcome expectWarningsAsTheWholeReadGivesThem(const TestDeck& deck, const PackageLimits& limits) {
    const ReadOptions options(limits, true);
    const std::shared_ptr<const ReadSession> session = ReadSession::open(deck.bytes(), PackageLimits());
    const ReadOutcome whole =
        outcomeOf([&] { return PPTXReader(session, options).read().presentation.readWarnings(); });
    const ReadOutcome gathered = outcomeOf([&] { return PPTXReader(session, options).readWarnings(); });
    EXPECT_EQ(gathered.error, whole.error);
    EXPECT_EQ(gathered.warnings, whole.warnings);
    return whole;
}

TEST(PPTXReaderFrame, WarningsOfAWholeReadComeInItsOrderWithItsCounts) {
    for (const int slideCount : {0, 1, 7, 70}) {
        SCOPED_TRACE(slideCount);
        const ReadOutcome whole = expectWarningsAsTheWholeReadGivesThem(findingsDeck(slideCount), PackageLimits());
        ASSERT_FALSE(whole.error);
        const auto shared = std::find_if(whole.warnings.begin(), whole.warnings.end(),
                                         [](const SlideWarning& warning) { return warning.element == "shared2"; });
        if (slideCount < 3) continue;
        ASSERT_NE(shared, whole.warnings.end());
        EXPECT_EQ(shared->count, slideCount / 3) << "a notes part under many slides is counted under each";
    }
}

TEST(PPTXReaderFrame, WarningsOfAWholeReadFailWhereTheWholeReadFails) {
    // The presentation part's own fault, which only the read of what follows the slides meets.
    const auto badFirstNumber = [](TestDeck deck) {
        deck.presentationAttributes = R"( firstSlideNum="first")";
        return deck;
    };
    // Each slide alone stays far below the limits; only the running totals pass them.
    PackageLimits cells;
    cells.maxTableCells = 4 * 30 - 1;
    PackageLimits expanded;
    {
        const PPTXReader counted(ReadSession::open(findingsDeck(60).bytes(), PackageLimits()), withNotes);
        (void)counted.read();
        expanded.maxExpandedBytes = counted.loadedBytes->used - 1;
    }
    const struct {
        const char* name;
        TestDeck deck;
        PackageLimits limits;
        bool fails;
    } cases[] = {
        {"table cells of every slide together", findingsDeck(60, 2), cells, true},
        {"table cells within the limit", findingsDeck(58, 2), cells, false},
        {"parts loaded by every slide together", findingsDeck(60), expanded, true},
        {"a broken slide among others", findingsDeck(60, 0, 41), PackageLimits(), true},
        {"a broken slide after the cells passed the limit", findingsDeck(60, 2, 59), cells, true},
        {"a broken slide before the cells pass the limit", findingsDeck(60, 2, 3), cells, true},
        {"a fault after the slides", badFirstNumber(findingsDeck(60)), PackageLimits(), true},
        {"a broken slide and a fault after the slides", badFirstNumber(findingsDeck(60, 0, 41)), PackageLimits(), true},
        {"cells past the limit and a fault after the slides", badFirstNumber(findingsDeck(60, 2)), cells, true},
    };
    for (const auto& [name, deck, limits, fails] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(expectWarningsAsTheWholeReadGivesThem(deck, limits).error.has_value(), fails);
    }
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
