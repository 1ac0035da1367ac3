// The ODP codec: its operations, its registration, its capability ledger and
// the two committed fixtures the ledger's evidence names (see the scripts in
// tests/fixtures).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideODP/FeatureCapabilities.hpp>
#include <SlideODP/Reader.hpp>

#include "ODFNamespaces.hpp"
#include "ODPFixture.hpp"
#include "SlideErrorMatching.hpp"

namespace SlideODP {
namespace {

using namespace SlideCore;
using SlideCore::Testing::slideErrorOf;
using namespace SlideODP::Testing;
namespace fs = std::filesystem;

// Checks the ODP codec from the outside: what it refuses, what it advertises, and what it reads
// from two fixture files and from small packages built in memory. The fixtures are found through
// TAVOLIN_SOURCE_DIR, or relative to the working directory when that variable is unset, so a run
// without it must start at the source root. The capability ledger ties these parts together, since
// its evidence rows carry digests of fixture files. Errors are compared as whole SlideError
// values, so changing a message in the codec breaks the matching test.
fs::path fixturePath(const std::string& name) {
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    return fs::path(source ? source : ".") / "Dependencies/Kelvara/Sources/SlideODP/tests/fixtures" / name;
}

// Reads the file anew on each call and hands out immutable shared bytes, so no test can alter what
// another one sees.
SharedBytes fixture(const std::string& name) {
    return std::make_shared<const Bytes>(Platform::readFile(fixturePath(name)));
}

// Every read in these tests uses these options, with default package limits. The tests that assert
// on slide notes depend on the flag.
const ReadOptions withNotes(PackageLimits{}, true);

// An empty presentation is enough, because the expected error concerns the codec being read-only
// and not anything in the content.
TEST(ODPCodec, RefusesEveryWrite) {
    const Presentation presentation(Size::standard, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { (void)odpCodec().implementation().write(presentation, WriteOptions(false, true)); }),
              SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です"));
}

// Eight threads race to make the first call to odpCodec(). Each writes only its own slot of a
// vector that is already full size, so the test adds no data race of its own, and joining before
// the comparison makes all the writes visible.
TEST(ODPCodec, IsOneRegisteredCodecEvenUnderConcurrentFirstUse) {
    std::vector<const Codec*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        threads.emplace_back([&seen, index] { seen[index] = &odpCodec(); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Codec* codec : seen) EXPECT_EQ(codec->identity(), odpCodec().identity());
    EXPECT_EQ(odpCodec().format(), PresentationFormat::odp);
}

// The lighter entry points must not accept a package that a full read would reject. One broken
// package goes through inspect(), another through styleIndex(), and a good fixture then shows that
// inspect() still succeeds.
TEST(ODPCodec, InspectAndStyleIndexRunEveryCheckOfOpening) {
    const ODPCodec codec;
    const SharedBytes wrongType = ODPPackage().set("mimetype", "application/zip").bytes();
    // Compares the two errors with each other instead of naming one, so the test holds whatever
    // the message is, as long as inspect() and read() agree.
    EXPECT_EQ(slideErrorOf([&] { (void)codec.inspect(wrongType, {}); }),
              slideErrorOf([&] { (void)codec.read(wrongType, withNotes); }));
    ODPPackage sizes;
    // The second page uses a master whose layout is 1in by 1in, while the first keeps the standard
    // one. Building a style index does not itself call for a page size, so an error here shows
    // that the page checks ran as well.
    sizes.set("content.xml", contentXML("", page("") + R"(<draw:page draw:master-page-name="Small"/>)"))
        .set("styles.xml",
             stylesXML("",
                       standardLayout + R"(<style:page-layout style:name="S"><style:page-layout-properties )"
                                        R"(fo:page-width="1in" fo:page-height="1in"/></style:page-layout>)",
                       standardMaster + R"(<style:master-page style:name="Small" style:page-layout-name="S"/>)"));
    EXPECT_EQ(slideErrorOf([&] { (void)codec.styleIndex(sizes.bytes(), {}); }),
              SlideError::unsupportedContainer("異なるODPページ寸法"));
    const PresentationSummary summary = codec.inspect(fixture("styles.odp"), {});
    EXPECT_EQ(summary.format, PresentationFormat::odp);
    EXPECT_EQ(summary.slideCount, 2);
    EXPECT_EQ(summary.metadata.title, CanonicalText("Styles"));
}

// Pins the published promises: reading is partial, the original is preserved, and editing is
// unsupported. Adding or removing a ledger row means updating the count here.
TEST(ODPCodec, PublishesItsOperationsAndLedger) {
    const CodecCapabilities capabilities = ODPCodec().capabilities();
    EXPECT_EQ(capabilities[CapabilityOperation::read], CapabilityStatus::partial);
    EXPECT_EQ(capabilities[CapabilityOperation::preserve], CapabilityStatus::preserveOnly);
    EXPECT_EQ(capabilities[CapabilityOperation::edit], CapabilityStatus::unsupported);
    const auto& rows = capabilities.features;
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows, ODPFeatureCapabilities::features(PresentationFormat::odp));
    // The ledger speaks for ODP alone, so asking it about another format must give an empty list
    // and not the ODP rows.
    for (const PresentationFormat format :
         {PresentationFormat::pptx, PresentationFormat::pptm, PresentationFormat::keynote}) {
        EXPECT_TRUE(ODPFeatureCapabilities::features(format).empty());
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        // ASSERT and not EXPECT, because the next lines index evidence[0] and must not run on an
        // empty list. The first five rows must cite E24; for later rows this loop checks only that
        // there is exactly one entry.
        ASSERT_EQ(rows[index].evidence.size(), 1u);
        if (index < 5) {
            EXPECT_EQ(rows[index].evidence[0].id, CanonicalText("E24"));
        }
    }
    EXPECT_EQ(capabilities.capability(FeatureID("TXT-001"), CapabilityOperation::read, CapabilityProfile::odf14)
                  .evidence.at(0)
                  .id,
              CanonicalText("E26"));
}

// Replacing a fixture without updating its recorded digest fails here. The trace names the
// evidence entry, since the loop would otherwise not show which one differed.
TEST(ODPCodec, TheLedgersFixtureDigestsAreThoseOfTheCommittedFixtures) {
    for (const CapabilityEvidence& evidence : ODPFeatureCapabilities::evidence()) {
        SCOPED_TRACE(evidence.id.str());
        EXPECT_EQ(evidence.fixtureSHA256.str(),
                  Platform::SHA256::hex(Platform::SHA256::digestOfFile(fixturePath(evidence.fixture))));
    }
}

// The evidence rows name the three tests below.
TEST(ODPFixtures, odpBasicReadPreservesOriginalAndSeparatesInheritedValues) {
    const SharedBytes bytes = fixture("styles.odp");
    const ReadResult result = odpCodec().implementation().read(bytes, withNotes);
    const Presentation& presentation = result.presentation;
    EXPECT_NEAR(presentation.size.width, 720, 1e-9);
    EXPECT_NEAR(presentation.size.height, 405, 1e-9);
    ASSERT_EQ(presentation.slides.size(), 2u);
    const Slide& slide = presentation.slides[0];
    EXPECT_EQ(slide.id, CanonicalText("page1"));
    EXPECT_EQ(slide.background, Fill::solid(Color::rgb("F0F0F0"))) << "the page's own style, not the master's";
    const Element& title = slide.elements.at(0);
    EXPECT_EQ(title.id, CanonicalText("title"));
    EXPECT_EQ(title.fill, Fill::solid(Color::rgb("00AA00"))) << "the direct fill, never the parent's";
    const Paragraph& paragraph = title.text->paragraphs.at(0);
    // The double space and the tab come from expanding inline content, so this checks visit() as
    // well as the joining of runs.
    EXPECT_EQ(paragraph.plainText(), "Quarterly  plan\tbold next");
    EXPECT_EQ(paragraph.style.alignment, TextAlignment::center);
    EXPECT_EQ(paragraph.runs.at(0).style.font.size, 24);
    // Depends on how visit() splits runs: the first word, the spaces, "plan" and the tab take
    // indices 0 to 3, which puts the bold text at 4. Merging neighbouring runs would shift it.
    EXPECT_EQ(paragraph.runs.at(4).style.bold, true);
    // The link is expected without the leading #, which visit() strips from targets inside the
    // presentation.
    EXPECT_EQ(paragraph.runs.back().link, Link::slide("Numbers"));
    const Element& dot = slide.elements.at(1);
    EXPECT_EQ(dot.image, Image::atPath("Pictures/dot.png", CanonicalText("image/png"), "A dot"));
    EXPECT_EQ(presentation.asset("Pictures/dot.png")->size(), 69u);
    // This is the displayed text with tabs between cells. The typed values behind it are checked
    // separately in the typed-cells test.
    EXPECT_EQ(slide.elements.at(2).table->plainText(), "1.50\tTRUE\t3");
    EXPECT_EQ(slide.notes->plainText(), "Read the figures aloud");
    EXPECT_EQ(presentation.storage->data(), bytes) << "the original is kept as it was";
}

TEST(ODPFixtures, odpStylesResolveDirectNamedAutomaticAndMaster) {
    const ODPStyleIndex index = ODPCodec().styleIndex(fixture("styles.odp"), {});
    const auto key = [](std::string_view ns, std::string_view name) { return ODFNS::key(ns, name); };
    // The last argument supplies properties set directly on the element, so stroke must report a
    // direct origin. Shadow comes from the named style Base and font-size from the default style,
    // which covers three levels of lookup in one call.
    const ODPResolvedStyle graphic =
        index.resolve("gr1", "graphic", "content.xml", std::nullopt, {{key(ODFNS::draw, "stroke"), "none"}});
    // Lower case is right here: the index returns values as written, and only color() raises them
    // to upper case.
    EXPECT_EQ(graphic.properties.at(key(ODFNS::draw, "fill-color")), "#00aa00");
    EXPECT_EQ(graphic.origins.at(key(ODFNS::draw, "shadow")),
              (ODPStyleOrigin{ODPStyleOrigin::Kind::named, "styles.xml", "Base"}));
    EXPECT_EQ(graphic.origins.at(key(ODFNS::fo, "font-size")),
              (ODPStyleOrigin{ODPStyleOrigin::Kind::defaultStyle, "styles.xml"}));
    EXPECT_EQ(graphic.origins.at(key(ODFNS::draw, "stroke")).kind, ODPStyleOrigin::Kind::direct);
    // Passing the master name brings in its properties as a fallback. The page's own fill-color is
    // found, while background-visible is reported as coming from the master Default.
    const ODPResolvedStyle page = index.resolve("dp1", "drawing-page", "content.xml", "Default", {});
    EXPECT_EQ(page.properties.at(key(ODFNS::draw, "fill-color")), "#f0f0f0");
    EXPECT_EQ(page.origins.at(key(ODFNS::presentation, "background-visible")),
              (ODPStyleOrigin{ODPStyleOrigin::Kind::master, "styles.xml", "Default"}));
}

TEST(ODPFixtures, odpTypedCellsKeepLexicalValuesAndFormulaSeparateFromText) {
    // Goes through openSlides() and slide(0), so a single slide read on its own is covered too.
    // The result is held in a local because table refers into it.
    const SlideReadResult result = ODPCodec().openSlides(fixture("styles.odp"), withNotes)->slide(0);
    const Table& table = *result.slide.elements.at(2).table;
    // Exact comparison of doubles works because both sides come from the same ODF::length()
    // conversion of the same text.
    EXPECT_EQ(table.columnWidths, (std::vector<double>(3, ODF::length("4cm"))));
    EXPECT_EQ(table.rowHeights, std::vector<double>{ODF::length("1cm")});
    const auto& cells = table.rows.at(0);
    // The cell displays "1.50", so a result of 1.5 shows that the number was kept as a value apart
    // from the text.
    EXPECT_EQ(cells[0].value->number(), 1.5);
    EXPECT_EQ(cells[1].value->boolean(), true);
    // The formula is kept verbatim, prefix included, and is not evaluated. The "3" checked next is
    // the text stored in the file, which agrees with 1.5 * 2.
    EXPECT_EQ(cells[2].formula, CanonicalText("of:=[.A1]*2"));
    EXPECT_EQ(cells[2].text.plainText(), "3");
}

TEST(ODPFixtures, libreOfficeODPProducerIsReadableWithLocatedWarnings) {
    const ReadResult result = ODPCodec().read(fixture("libreoffice.odp"), withNotes);
    const Presentation& presentation = result.presentation;
    ASSERT_EQ(presentation.slides.size(), 2u);
    EXPECT_EQ(presentation.metadata.title, CanonicalText("Quarterly review"));
    const Slide& first = presentation.slides[0];
    EXPECT_EQ(first.name, CanonicalText("Opening"));
    EXPECT_EQ(first.elements.at(0).text->plainText(), "Quarterly review");
    // A shape kind that the model cannot express still becomes an element, and its text stays
    // readable.
    EXPECT_EQ(first.elements.at(1).kind, Element::Kind::opaque) << "a custom shape";
    EXPECT_EQ(first.elements.at(1).text->plainText(), "Growth");
    EXPECT_EQ(first.notes->plainText(), "Speak slowly");
    EXPECT_EQ(presentation.slides[1].notes->plainText(), "Questions");
    EXPECT_EQ(presentation.slides[1].elements.at(0).text->plainText(), "Second page\nTab\tand spaces");
    // Every warning must name a package part, but only one has to carry both the slide and element
    // ids of the custom shape. The flag collects that across the loop, so the order of warnings
    // does not matter.
    bool located = false;
    for (const SlideWarning& warning : result.warnings()) {
        EXPECT_FALSE(warning.part.empty());
        if (warning.slideID == first.id && warning.elementID == first.elements[1].id) located = true;
    }
    EXPECT_TRUE(located) << "the custom shape's warning names its slide and element";
}

}  // namespace
}  // namespace SlideODP
