// The codec registry: registration order and replacement, format detection
// and resolution, the destination check and atomic file writes, cancellation
// around codec calls, and errors passed through unchanged.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>

#include "../PackageFixture.hpp"
#include "../SlideErrorMatching.hpp"
#include "../TemporaryFolder.hpp"
#include "CodecFixtures.hpp"
#include "FakeCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

const ReadOptions readOptions(PackageLimits{}, true);
const WriteOptions writeOptions(false, true);

std::string titleOf(const ReadResult& result) {
    return result.presentation.metadata.title.value_or("").str();
}

std::string writtenText(const WriteResult& result) {
    return Testing::textOf(*result.data);
}

SharedBytes odpPackage() {
    FixtureArchive archive;
    FixtureEntry mimeType;
    mimeType.name = "mimetype";
    mimeType.content = bytesOf("application/vnd.oasis.opendocument.presentation");
    mimeType.method = 0;
    archive.entries.push_back(mimeType);
    FixtureEntry content;
    content.name = "content.xml";
    content.content = bytesOf("<office:document-content/>");
    archive.entries.push_back(content);
    return std::make_shared<const Bytes>(build(archive));
}

TEST(CodecSet, ALaterCodecReplacesAnEarlierOneInItsPlace) {
    const Codec pptxA = fakeCodec(PresentationFormat::pptx, "A");
    const Codec odp = fakeCodec(PresentationFormat::odp, "odp");
    const Codec pptxB = fakeCodec(PresentationFormat::pptx, "B");
    const CodecSet codecs({pptxA, odp, pptxB});

    EXPECT_EQ(codecs.formats(), (std::vector<PresentationFormat>{PresentationFormat::pptx, PresentationFormat::odp}));
    EXPECT_EQ(codecs.codec(PresentationFormat::pptx).identity(), pptxB.identity());
    EXPECT_NE(pptxA.identity(), pptxB.identity());
    EXPECT_EQ(&codecs.implementation(PresentationFormat::pptx), &pptxB.implementation());
    EXPECT_TRUE(codecs.contains(PresentationFormat::odp));
    EXPECT_FALSE(codecs.contains(PresentationFormat::pptm));
    EXPECT_EQ(titleOf(codecs.read(sharedBytes("x"), PresentationFormat::pptx, readOptions)), "B:x");

    const SlideError noKeynote = SlideError::noCodec(PresentationFormat::keynote);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.codec(PresentationFormat::keynote); }), noKeynote);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.implementation(PresentationFormat::keynote); }), noKeynote);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.capabilities(PresentationFormat::keynote); }), noKeynote);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.read(sharedBytes("x"), PresentationFormat::keynote, readOptions); }),
              noKeynote);
    EXPECT_TRUE(CodecSet({}).formats().empty());
}

TEST(CodecSet, ACodecWithoutDeclaredCapabilitiesHasTheEmptyDefault) {
    const CodecSet codecs({fakeCodec(PresentationFormat::pptm, "m")});
    const CodecCapabilities capabilities = codecs.capabilities(PresentationFormat::pptm);
    EXPECT_EQ(capabilities.format, PresentationFormat::pptm);
    EXPECT_TRUE(capabilities.operations.empty());
    EXPECT_TRUE(capabilities.features.empty());
    EXPECT_TRUE(capabilities.notes.empty());
}

TEST(CodecSet, ReadsDetectTheFormatOnlyWhenNoneIsGiven) {
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx"), fakeCodec(PresentationFormat::pptm, "pptm")});
    const SharedBytes deck = std::make_shared<const Bytes>(ZIPWriter::write(minimalDeck(), false));

    EXPECT_EQ(titleOf(codecs.read(deck, std::nullopt, readOptions)).substr(0, 5), "pptx:");
    EXPECT_EQ(titleOf(codecs.read(deck, PresentationFormat::pptm, readOptions)).substr(0, 5), "pptm:");
    EXPECT_EQ(codecs.inspect(deck, std::nullopt, PackageLimits{}).format, PresentationFormat::pptx);

    // Detection finds ODP, which this registry cannot read.
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.read(odpPackage(), std::nullopt, readOptions); }),
              SlideError::noCodec(PresentationFormat::odp));
    // Detection's own failures pass through.
    const SharedBytes notAPackage = sharedBytes("plain text");
    const auto detectionError = slideErrorOf([&] { (void)detectPresentationFormat(notAPackage); });
    ASSERT_TRUE(detectionError);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.read(notAPackage, std::nullopt, readOptions); }), detectionError);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.inspect(notAPackage, std::nullopt, PackageLimits{}); }), detectionError);
}

TEST(CodecSet, FilesAreReadWholeAndTheirFormatDetected) {
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx")});
    TemporaryFolder folder;
    writeFile(folder / "deck.bin", ZIPWriter::write(minimalDeck(), false));
    EXPECT_EQ(titleOf(codecs.read(folder / "deck.bin", readOptions)).substr(0, 5), "pptx:");
    EXPECT_EQ(titleOf(codecs.readAsync(folder / "deck.bin", readOptions).get()).substr(0, 5), "pptx:");
    EXPECT_EQ(codecs.inspect(folder / "deck.bin", PackageLimits{}).format, PresentationFormat::pptx);
    EXPECT_THROW((void)codecs.read(folder / "missing.pptx", readOptions), std::system_error);
}

TEST(CodecSet, WritesGoToTheSourceFormatElsePPTX) {
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx"), fakeCodec(PresentationFormat::odp, "odp")});
    const Presentation fresh(Size::widescreen, {}, Metadata{});
    EXPECT_EQ(writtenText(codecs.write(fresh, std::nullopt, writeOptions)), "pptx:");
    EXPECT_EQ(writtenText(codecs.write(presentationReadAs(PresentationFormat::odp), std::nullopt, writeOptions)),
              "odp:");
    EXPECT_EQ(
        writtenText(codecs.write(presentationReadAs(PresentationFormat::odp), PresentationFormat::pptx, writeOptions)),
        "pptx:");
    EXPECT_EQ(writtenText(codecs.writeAsync(fresh, PresentationFormat::odp, writeOptions).get()), "odp:");
    EXPECT_EQ(slideErrorOf([&] {
                  (void)codecs.write(presentationReadAs(PresentationFormat::keynote), std::nullopt, writeOptions);
              }),
              SlideError::noCodec(PresentationFormat::keynote));
}

TEST(CodecSet, TheDestinationsExtensionMustNotNameAnotherFormat) {
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx")});
    const Presentation fresh(Size::widescreen, {}, Metadata{.title = CanonicalText("T")});
    struct Case {
        std::string name;
        std::optional<std::string> refusedExtension;
    };
    const std::vector<Case> cases = {
        {"x.pptx", std::nullopt},
        {"x.PPTX", std::nullopt},
        {"x", std::nullopt},
        {"x.bin", std::nullopt},
        {"x.zip", std::nullopt},
        {"x.pptm", "pptm"},
        {"x.key", "key"},
        {"x.OdP", "OdP"},
        {"x.", std::nullopt},
        {"x.pptx.odp", "odp"},
        {"x.odp.pptx", std::nullopt},
    };
    TemporaryFolder folder;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path location = folder / test.name;
        writeFile(location, bytesOf("original"));
        const auto error = slideErrorOf([&] {
            EXPECT_EQ(writtenText(codecs.write(fresh, location, PresentationFormat::pptx, writeOptions)), "pptx:T");
        });
        if (test.refusedExtension) {
            EXPECT_EQ(error, SlideError::outputFormatMismatch(PresentationFormat::pptx, *test.refusedExtension));
            EXPECT_EQ(slideErrorOf([&] { validateDestination(location, PresentationFormat::pptx); }), error);
            EXPECT_EQ(Testing::textOf(readFile(location)), "original") << "the file is untouched";
        } else {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(Testing::textOf(readFile(location)), "pptx:T");
        }
    }

    // Without a format the presentation's own decides what the extension must not contradict.
    const auto location = folder / "read-from.pptx";
    EXPECT_EQ(slideErrorOf([&] {
                  (void)codecs.write(presentationReadAs(PresentationFormat::odp), location, std::nullopt, writeOptions);
              }),
              SlideError::outputFormatMismatch(PresentationFormat::odp, "pptx"));
    EXPECT_FALSE(std::filesystem::exists(location));
    codecs.writeAsync(fresh, folder / "async.pptx", std::nullopt, writeOptions).get();
    EXPECT_EQ(Testing::textOf(readFile(folder / "async.pptx")), "pptx:T");
}

TEST(CodecSet, CodecFailuresPassThroughAndNothingIsWritten) {
    const SlideError refusal = SlideError::unsafeEdit("refused");
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx", [&](const std::string&) { throw refusal; })});
    TemporaryFolder folder;
    const Presentation fresh(Size::widescreen, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.write(fresh, folder / "x.pptx", std::nullopt, writeOptions); }), refusal);
    EXPECT_EQ(slideErrorOf([&] { (void)codecs.read(sharedBytes("x"), PresentationFormat::pptx, readOptions); }),
              refusal);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(CodecSet, ACancellationDuringTheCodecCallDropsItsResult) {
    const Platform::CancellationToken token;
    const CodecSet codecs({fakeCodec(PresentationFormat::pptx, "pptx", [&](const std::string&) { token.cancel(); })});
    const Platform::CancellationScope scope(token);
    TemporaryFolder folder;
    writeFile(folder / "x.pptx", bytesOf("original"));
    const Presentation fresh(Size::widescreen, {}, Metadata{});

    EXPECT_THROW((void)codecs.write(fresh, folder / "x.pptx", std::nullopt, writeOptions), Platform::CancellationError);
    EXPECT_EQ(Testing::textOf(readFile(folder / "x.pptx")), "original");
    EXPECT_THROW((void)codecs.read(sharedBytes("x"), PresentationFormat::pptx, readOptions),
                 Platform::CancellationError);
    EXPECT_THROW((void)codecs.inspect(sharedBytes("x"), PresentationFormat::pptx, PackageLimits{}),
                 Platform::CancellationError)
        << "already cancelled before the call";
}

}  // namespace
}  // namespace SlideCore
