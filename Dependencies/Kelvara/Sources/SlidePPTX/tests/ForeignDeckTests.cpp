// Decks that other programs wrote: one converted by LibreOffice Impress and
// kept in tests/fixtures (see make-libreoffice-deck.sh there), and, where a
// folder of real decks is at hand, every one of them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <SlideCore/CodecSet.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/SourcePartReading.hpp>

#include "ReferenceDecks.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
namespace fs = std::filesystem;

// The path starts at the source folder named by the environment variable, or at the working
// directory when it is not set, so without the variable the tests must run from the source root.
SharedBytes fixture(const std::string& name) {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    const fs::path folder = fs::path(source ? source : ".") / "Dependencies/Kelvara/Sources/SlidePPTX/tests/fixtures";
    return std::make_shared<const Bytes>(Platform::readFile(folder / name));
}

// Takes the numbers as they stand in the slide XML and turns them into points, 12700 EMU each; a
// width of 7704000, for example, is about 606.6 points. Dividing as double keeps the fraction,
// which the frame comparison needs.
Rect frameInEMU(double x, double y, double width, double height) {
    return Rect{x / 12700, y / 12700, width / 12700, height / 12700};
}

TEST(ForeignDeck, ReadsTheDeckLibreOfficeWrote) {
    const ReadResult result =
        pptxCodec().implementation().read(fixture("libreoffice-deck.pptx"), ReadOptions(PackageLimits{}, true));
    const Presentation& presentation = result.presentation;
    EXPECT_EQ(presentation.size, Size::standard);
    // This must be an ASSERT, because the lines below index into the slides and would run past the
    // end if the count were wrong.
    ASSERT_EQ(presentation.slides.size(), 2u);
    EXPECT_EQ(presentation.slides[0].id, CanonicalText("256"));
    EXPECT_EQ(presentation.slides[1].id, CanonicalText("257"));

    const std::vector<Element>& elements = presentation.slides[0].elements;
    ASSERT_EQ(elements.size(), 3u);
    for (const Element& element : elements) EXPECT_EQ(element.kind, Element::Kind::shape);
    EXPECT_TRUE(elements[0].isTextBox);
    EXPECT_EQ(elements[0].frame, frameInEMU(720000, 360000, 7704000, 1080000));
    // A line is still an element of kind shape, as the loop above checks; its geometry is what
    // tells it apart.
    EXPECT_EQ(elements[2].geometry, ShapeGeometry::line);
    EXPECT_EQ(presentation.slides[0].layoutPath, CanonicalText("ppt/slideLayouts/slideLayout2.xml"));
    EXPECT_TRUE(presentation.slides[0].notes.has_value());
    EXPECT_FALSE(presentation.slides[1].notes.has_value());
    EXPECT_EQ(presentation.metadata.title, CanonicalText("Reader fixture"));

    // The transitions LibreOffice writes inside mc:AlternateContent are kept, one warning per slide.
    std::vector<std::string> kept;
    // Picks out one kind of warning by element name, so other warnings about this deck do not
    // break the test. Comparing the list of slide ids checks both the count and the order.
    for (const SlideWarning& warning : result.warnings()) {
        if (warning.element == CanonicalText("AlternateContent")) kept.push_back(warning.slideID->str());
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"256", "257"}));

    // Layouts and masters are read separately, from the presentation already read. The layout's
    // masterPath leads to its master, so it is asserted to be present before it is dereferenced.
    const SlideLayoutReadResult layout = readLayout(presentation, "ppt/slideLayouts/slideLayout1.xml");
    EXPECT_EQ(layout.layout().name, CanonicalText("Blank Slide"));
    EXPECT_EQ(layout.layout().layoutType, CanonicalText("blank"));
    ASSERT_TRUE(layout.layout().masterPath.has_value());
    const SlideMasterReadResult master = readMaster(presentation, *layout.layout().masterPath);
    EXPECT_EQ(master.master().layoutPaths.size(), 12u);
    EXPECT_TRUE(master.master().themePath.has_value());
}

TEST(ForeignDeck, ReadsEveryReferenceDeck) {
    const std::optional<fs::path> folder = SlideCore::Testing::referenceDeckFolder();
    // Without a folder the test is marked as skipped, so a run that read no decks does not look
    // like a pass over real ones.
    if (!folder) GTEST_SKIP() << "no folder of reference decks";
    const CodecSet codecs({pptxCodec(), pptmCodec()});
    for (const fs::path& deck : SlideCore::Testing::referenceDecks(*folder)) {
        SCOPED_TRACE(deck.filename().string());
        const SharedBytes bytes = std::make_shared<const Bytes>(Platform::readFile(deck));
        // A read that throws is recorded as a failure with the deck's file name from the trace,
        // and the loop goes on to the next deck. Only success is checked here, not what was read.
        EXPECT_NO_THROW((void)codecs.read(bytes, std::nullopt, ReadOptions(PackageLimits{}, true)));
    }
}

}  // namespace
}  // namespace SlidePPTX
