// The shortcuts run the standard registry's operations unchanged: writes go
// to the source format's codec (the ODP codec refuses), keynote has none, and
// a destination naming another format is refused before anything is written;
// pptx and pptm packages are read by the PPTX codec, their format detected;
// slide readers, inventories, slide copies and save plans are routed likewise.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideError.hpp>

#include <Kelvara/Facade.hpp>

#include "../../SlideCore/tests/Codecs/CodecFixtures.hpp"
#include "../../SlideCore/tests/Codecs/FakeCodec.hpp"
#include "../../SlideCore/tests/SlideErrorMatching.hpp"
#include "../../SlideCore/tests/TemporaryFolder.hpp"
#include "../../SlidePPTX/tests/DeckFixture.hpp"

namespace Kelvara {
namespace {

using namespace SlideCore;
using namespace SlideCore::Testing;

const WriteOptions writeOptions(false, true);
// Compared as a whole error, message included, so rewording the ODP codec's refusal breaks these
// tests.
const SlideError odpRefusal = SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です");

// No format is given, so each call has to resolve to odp from the presentation's source format in
// order to meet this refusal.
TEST(Facade, WritesOfAnODPDocumentReachTheReadOnlyODPCodec) {
    Presentation fromODP = presentationReadAs(PresentationFormat::odp, {Slide{.id = "1"}});
    EXPECT_EQ(slideErrorOf([&] { (void)encoded(fromODP, std::nullopt, writeOptions); }), odpRefusal);
    EXPECT_EQ(slideErrorOf([&] { (void)data(fromODP, std::nullopt, writeOptions); }), odpRefusal);
    // get() rethrows the task's error, so the asynchronous form can be held to the same
    // expectation.
    EXPECT_EQ(slideErrorOf([&] { (void)encodedAsync(fromODP, std::nullopt, writeOptions).get(); }), odpRefusal);

    // The edit empties the slides before the write is refused. The check below then finds the one
    // original slide, which shows that the edit was not applied to `fromODP`.
    EXPECT_EQ(
        slideErrorOf([&] { transaction(fromODP, writeOptions, [](Presentation& copy) { copy.slides.clear(); }); }),
        odpRefusal);
    EXPECT_EQ(fromODP.slides.size(), 1u) << "the presentation is unchanged";
}

// Keynote is reached in two ways: as the source format when none is given, and by name for a
// presentation that was never read.
TEST(Facade, KeynoteHasNoCodec) {
    Presentation fromKeynote = presentationReadAs(PresentationFormat::keynote, {Slide{.id = "1"}});
    const SlideError noCodec = SlideError::noCodec(PresentationFormat::keynote);
    EXPECT_EQ(slideErrorOf([&] { (void)dataAsync(fromKeynote, std::nullopt, writeOptions).get(); }), noCodec);
    EXPECT_EQ(slideErrorOf([&] { transaction(fromKeynote, writeOptions, [](Presentation&) {}); }), noCodec);
    // Without a source format this would be written as pptx, so only the explicit keynote argument
    // below can cause the failure.
    const Presentation fresh(Size::widescreen, {}, Metadata{});
    EXPECT_EQ(slideErrorOf([&] { (void)encoded(fresh, PresentationFormat::keynote, writeOptions); }), noCodec);
}

// The file exists beforehand with known content, so the last check detects truncation or
// replacement as well as a completed write.
TEST(Facade, ADestinationNamingAnotherFormatIsLeftUntouched) {
    TemporaryFolder folder;
    const std::filesystem::path location = folder / "x.pptm";
    writeFile(location, bytesOf("original"));
    const Presentation fresh(Size::widescreen, {}, Metadata{});
    const SlideError mismatch = SlideError::outputFormatMismatch(PresentationFormat::pptx, "pptm");
    EXPECT_EQ(slideErrorOf([&] { (void)write(fresh, location, PresentationFormat::pptx, writeOptions); }), mismatch);
    // No format is named and the presentation has no source, so pptx is assumed. The .pptm
    // extension does not override that, and the error equals the one for an explicit pptx.
    EXPECT_EQ(slideErrorOf([&] { (void)writeAsync(fresh, location, std::nullopt, writeOptions).get(); }), mismatch);
    EXPECT_EQ(textOf(readFile(location)), "original");
}

TEST(Facade, ReadsPPTXAndPPTMPackagesWithTheirDetectedFormat) {
    SlidePPTX::Testing::TestDeck deck;
    const ReadOptions options(PackageLimits{}, true);
    EXPECT_EQ(read(deck.bytes(), std::nullopt, options).presentation.sourceFormat(), PresentationFormat::pptx);
    // Only the main part's type changes, and bytes() is called again afterwards; the same deck is
    // now detected as pptm.
    deck.mainType = macroPresentationType;
    const Presentation macro = openPresentation(deck.bytes(), std::nullopt, options);
    EXPECT_EQ(macro.sourceFormat(), PresentationFormat::pptm);
    EXPECT_EQ(macro.slides.size(), 1u);
    EXPECT_EQ(inspect(deck.bytes(), std::nullopt, PackageLimits{}).slideCount, 1);
    // The deck is still the macro one here, so naming pptx contradicts its content and is refused
    // instead of overriding detection.
    EXPECT_EQ(slideErrorOf([&] { (void)read(deck.bytes(), PresentationFormat::pptx, options); }),
              SlideError::unknownFormat());
}

// The list is empty in both calls, so the bound alone decides: 0 fails although no read would
// start, and 1 succeeds with no results.
TEST(Facade, ReadAllRefusesABoundBelowOne) {
    const ReadOptions options(PackageLimits{}, true);
    EXPECT_EQ(slideErrorOf([&] { (void)readAll({}, options, 0).get(); }),
              SlideError::invalidModel("同時読取数は正の整数が必要です"));
    EXPECT_TRUE(readAll({}, options, 1).get().empty());
}

// Three slides with distinct ids, so a test can tell a reordered walk from one in deck order.
SlidePPTX::Testing::TestDeck threeSlideDeck() {
    SlidePPTX::Testing::TestDeck deck;
    deck.slides.resize(3);
    deck.slides[0].id = "256";
    deck.slides[1].id = "257";
    deck.slides[2].id = "258";
    return deck;
}

// "Its own order" is that of the selection, not of the deck.
TEST(Facade, SlideReadersWalkASelectionOfAPPTXDeckInItsOwnOrder) {
    const ReadOptions options(PackageLimits{}, true);
    const SlideReader reader = slideReader(threeSlideDeck().bytes(), std::nullopt, options);
    const std::vector<SlideDescriptor> descriptors = reader.slideDescriptors();
    ASSERT_EQ(descriptors.size(), 3u);

    // Selects the third slide, then the first. A reader that followed deck order would return the
    // first slide at the first next() and fail the check below.
    SlideSequence::Iterator walk =
        reader.slides(SlideSelection::of({descriptors[2].id, descriptors[0].id})).makeIterator();
    EXPECT_EQ(walk.next()->slide.id, descriptors[2].id);
    EXPECT_EQ(walk.next()->slide.id, descriptors[0].id);
    // An empty result marks the end. The unselected middle slide has not appeared.
    EXPECT_FALSE(walk.next());

    // A format named by the caller picks the codec without looking at the bytes.
    EXPECT_EQ(slideErrorOf([&] { (void)slideReader(sharedBytes("x"), PresentationFormat::odp, options); }),
              SlideError::corruptedPackage("ZIP終端レコードがありません"));
}

// Runs the same operations on a pptx and an odp presentation, since only the source format differs
// in which codec answers.
TEST(Facade, TheInventoryAndSlideCopiesGoToTheCodecOfTheSourceFormat) {
    const Presentation fromPPTX =
        openPresentation(threeSlideDeck().bytes(), std::nullopt, ReadOptions(PackageLimits{}, true));
    EXPECT_FALSE(inspectPreservation(fromPPTX).parts.empty());
    Presentation fromODP = presentationReadAs(PresentationFormat::odp);
    EXPECT_EQ(slideErrorOf([&] { (void)inspectPreservation(fromODP); }),
              SlideError::unsafeEdit("このコーデックは参照inventoryを提供しません"));
    // A presentation that was never read has no preserved package, and its inventory is an empty
    // graph, not an error.
    EXPECT_EQ(inspectPreservation(Presentation(Size::widescreen, {}, Metadata{})), PackageGraph{});

    // The destination is odp and the source pptx, so the refusal shows that a readable source is
    // not enough for an import.
    EXPECT_EQ(slideErrorOf([&] { (void)importSlide(fromODP, "256", fromPPTX, std::nullopt, {}); }),
              SlideError::unsafeEdit("このコーデックはスライドの取り込みを提供しません"));
}

// Planning returns normally even though a direct write would throw; the refusal becomes a single
// error diagnostic that makes canSave() false.
TEST(Facade, AnODPPlanCarriesTheWritersRefusalAndCannotBeSaved) {
    const Presentation fromODP = presentationReadAs(PresentationFormat::odp);
    const SavePlan plan = planWrite(fromODP, std::nullopt, writeOptions);
    ASSERT_EQ(plan.diagnostics.size(), 1u);
    EXPECT_EQ(plan.diagnostics[0].code, DiagnosticCode("unsafeEdit"));
    EXPECT_EQ(plan.diagnostics[0].severity, DiagnosticSeverity::error);
    EXPECT_FALSE(plan.canSave());
    // Ignoring canSave() still fails: committing the plan throws unsafeEdit with the same text as
    // a direct write.
    EXPECT_EQ(slideErrorOf([&] { (void)encoded(fromODP, plan); }), SlideError::unsafeEdit(odpRefusal.description()));

    // The named keynote wins over the odp source format, so the diagnostic is noCodec and not the
    // ODP refusal. With no codec there is no identity to record.
    const SavePlan keynote = planWriteAsync(fromODP, PresentationFormat::keynote, writeOptions).get();
    EXPECT_EQ(keynote.diagnostics.at(0).code, DiagnosticCode("noCodec"));
    EXPECT_FALSE(keynote.codecIdentity);
    TemporaryFolder folder;
    // The error names keynote although the presentation came from odp: the save follows the plan's
    // format and does not resolve it anew.
    EXPECT_EQ(slideErrorOf([&] { (void)saveAsync(fromODP, folder / "x.key", keynote).get(); }),
              SlideError::noCodec(PresentationFormat::keynote));
}

}  // namespace
}  // namespace Kelvara
