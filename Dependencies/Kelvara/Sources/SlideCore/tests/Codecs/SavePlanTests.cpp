// Save plans: what a save would do part by part against the preserved
// source, the writer's refusals kept as diagnostics, and commits that hand
// out exactly the planned bytes or refuse a plan its state no longer matches.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include <SlideCore/CodecSet.hpp>
#include <SlideCore/Fingerprint.hpp>
#include <SlideCore/SavePlan.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "../PackageFixture.hpp"
#include "../SlideErrorMatching.hpp"
#include "../TemporaryFolder.hpp"
#include "../ValueCoding.hpp"
#include "FakeCodec.hpp"

namespace SlideCore {
namespace {

using namespace Testing;
using Kind = SavePartAction::Kind;

const WriteOptions compressed(false, true);

/// The small deck of the package fixture, its slide part naming the model's
/// first slide; every other part is the same whatever the model.
Bytes deckBytes(const Presentation& presentation, bool compress, bool strict = false) {
    ZIPWriter::Parts parts = minimalDeck(presentationType, strict);
    const std::string name = presentation.slides.empty() ? "" : presentation.slides.front().name.str();
    parts["ppt/slides/slide1.xml"] = bytesOf(R"(<p:sld xmlns:p=")" + std::string(strict ? NS::strictP : NS::p) +
                                             R"("><p:cSld name=")" + name + R"("/></p:sld>)");
    return ZIPWriter::write(parts, compress);
}

/// Writes the deck, or throws `refusal` when one is set; runs `beforeCall` first.
class DeckCodec final : public FakeCodec {
public:
    explicit DeckCodec(PresentationFormat format, bool strict = false) : FakeCodec(format, "deck"), strict_(strict) {}

    std::optional<SlideError> refusal;

    WriteResult write(const Presentation& presentation, const WriteOptions& options) const override {
        if (beforeCall) beforeCall("");
        if (refusal) throw *refusal;
        SlideWarning rewritten;
        rewritten.code = SlideWarning::Code::rewrittenContent;
        return WriteResult(std::make_shared<const Bytes>(deckBytes(presentation, options.compress, strict_)),
                           {rewritten});
    }

private:
    bool strict_;
};

Codec deckCodec(PresentationFormat format, std::function<void(DeckCodec&)> setUp = nullptr, bool strict = false) {
    auto codec = std::make_shared<DeckCodec>(format, strict);
    if (setUp) setUp(*codec);
    return Codec(codec);
}

Presentation readDeck(PresentationFormat format = PresentationFormat::pptx) {
    Slide slide;
    slide.id = "s1";
    slide.name = "one";
    Presentation presentation(Size::widescreen, {slide}, Metadata{});
    const auto data = std::make_shared<const Bytes>(deckBytes(presentation, true));
    presentation.preserve(Preservation(data, PackageArchive(data), "ppt/presentation.xml", PackageLimits{},
                                       presentation.size, presentation.slides, presentation.metadata,
                                       presentation.theme, {{"s1", "ppt/slides/slide1.xml"}}, {}, false, std::nullopt),
                          format, {}, {}, {});
    return presentation;
}

std::vector<Kind> kindsOf(const SavePlan& plan) {
    std::vector<Kind> kinds;
    for (const SavePartAction& action : plan.actions) kinds.push_back(action.kind);
    return kinds;
}

TEST(SavePlan, OneEditedPartIsPatchedAndTheRestCopiedAndSavingWritesThePlannedBytes) {
    const Codec codec = deckCodec(PresentationFormat::pptx);
    const CodecSet codecs({codec});
    Presentation presentation = readDeck();
    presentation.slides[0].name = "two";

    const SavePlan plan = codecs.planWrite(presentation, std::nullopt, compressed);

    ASSERT_EQ(plan.actions.size(), 7U);  // ascending path order
    EXPECT_EQ(plan.actions[0].part, "[Content_Types].xml");
    for (const SavePartAction& action : plan.actions) {
        EXPECT_EQ(action.kind, action.part == "ppt/slides/slide1.xml" ? Kind::patch : Kind::copy) << action.part.str();
    }
    const Bytes slide = PackageArchive(plan.result->data).read("ppt/slides/slide1.xml");
    EXPECT_EQ(plan.changedPartCount(), 1);
    EXPECT_EQ(plan.changedExpandedBytes(), static_cast<std::int64_t>(slide.size()));
    EXPECT_EQ(plan.profile, CapabilityProfile::ooxmlTransitional);
    EXPECT_EQ(plan.codecIdentity, codec.identity());
    ASSERT_EQ(plan.diagnostics.size(), 1U);
    EXPECT_EQ(plan.diagnostics[0].stage, DiagnosticStage::write);
    EXPECT_TRUE(plan.canSave());

    const TemporaryFolder folder;
    const std::filesystem::path location = folder.path() / "saved.pptx";
    const WriteResult saved = codecs.save(presentation, location, plan);
    EXPECT_EQ(saved.data, plan.result->data);
    EXPECT_EQ(Platform::readFile(location), *plan.result->data);
    EXPECT_EQ(codecs.encodedAsync(presentation, plan, compressed).get().data, plan.result->data);
}

TEST(SavePlan, AnUnchangedModelCopiesEveryPart) {
    const SavePlan plan =
        CodecSet({deckCodec(PresentationFormat::pptx)}).planWrite(readDeck(), std::nullopt, compressed);
    EXPECT_EQ(kindsOf(plan), std::vector<Kind>(7, Kind::copy));
    EXPECT_EQ(plan.changedPartCount(), 0);
    EXPECT_EQ(plan.changedExpandedBytes(), 0);
}

TEST(SavePlan, StoredBytesDecideAndPartsOnlyInOneSideAreCreatedOrRemoved) {
    // Written stored instead of deflated: same content, different file.
    const CodecSet codecs({deckCodec(PresentationFormat::pptx)});
    EXPECT_EQ(kindsOf(codecs.planWrite(readDeck(), std::nullopt, WriteOptions(false, false))),
              std::vector<Kind>(7, Kind::patch));

    Presentation built(Size::widescreen, {}, Metadata{});
    const SavePlan fresh = codecs.planWrite(built, std::nullopt, compressed);
    EXPECT_EQ(kindsOf(fresh), std::vector<Kind>(7, Kind::create));
    EXPECT_EQ(fresh.changedPartCount(), 7);
    const std::string noSource =
        Fingerprint::canonicalJSON(JSONValue{{"original", Fingerprint::hash({})}, {"clones", JSONValue::object()}});
    EXPECT_EQ(fresh.sourceFingerprint,
              Fingerprint::hash(std::span(reinterpret_cast<const std::uint8_t*>(noSource.data()), noSource.size())));

    // A source with a part the writer drops, and a directory entry, which is no part.
    ZIPWriter::Parts sourceParts = minimalDeck();
    sourceParts["ppt/extra.xml"] = bytesOf("<x/>");
    const auto data = std::make_shared<const Bytes>(ZIPWriter::write(sourceParts, true));
    Presentation withExtra(Size::widescreen, {}, Metadata{});
    withExtra.preserve(
        Preservation(data, PackageArchive(data), "ppt/presentation.xml", PackageLimits{}, Size::widescreen, {},
                     Metadata{}, Theme::defaultTheme(), {}, {}, false, std::nullopt),
        PresentationFormat::pptx, {}, {}, {});
    const SavePlan dropping = codecs.planWrite(withExtra, std::nullopt, compressed);
    const auto extra = std::find_if(dropping.actions.begin(), dropping.actions.end(),
                                    [](const SavePartAction& action) { return action.part == "ppt/extra.xml"; });
    ASSERT_NE(extra, dropping.actions.end());
    EXPECT_EQ(*extra, (SavePartAction{"ppt/extra.xml", Kind::remove, 0}));
}

TEST(SavePlan, ChangesToTheModelSourceOptionsOrCodecMakeThePlanStale) {
    const Codec codec = deckCodec(PresentationFormat::pptx);
    const CodecSet codecs({codec});
    const Presentation original = readDeck();
    const SavePlan plan = codecs.planWrite(original, std::nullopt, compressed);

    const std::vector<std::pair<std::string, std::function<void(Presentation&)>>> changes = {
        {"slide", [](Presentation& p) { p.slides[0].isHidden = true; }},
        {"theme", [](Presentation& p) { p.theme.name = "other"; }},
        {"first slide number", [](Presentation& p) { p.firstSlideNumber = 2; }},
        {"default text style", [](Presentation& p) { p.setDefaultTextStyle(TextListStyle{}); }},
        {"source format",
         [](Presentation& p) {
             p.preserve(*p.storage, PresentationFormat::pptm, p.readWarnings(), p.packageParts(), p.sourceThemes());
         }},
        {"clones", [](Presentation& p) { p.slideClones.emplace("new", SlideClone{}); }},
    };
    for (const auto& [what, change] : changes) {
        Presentation changed = original;
        change(changed);
        EXPECT_EQ(slideErrorOf([&] { codecs.encoded(changed, plan); }), SlideError::stalePlan()) << what;
    }

    EXPECT_EQ(slideErrorOf([&] { codecs.encoded(original, plan, WriteOptions(true, true)); }), SlideError::stalePlan());
    const CodecSet replaced({deckCodec(PresentationFormat::pptx)});
    EXPECT_EQ(slideErrorOf([&] { replaced.encoded(original, plan); }), SlideError::stalePlan());

    Presentation warned = original;
    warned.preserve(*warned.storage, PresentationFormat::pptx, {SlideWarning{}}, {}, {});
    EXPECT_EQ(codecs.encoded(warned, plan).data, plan.result->data);
}

TEST(SavePlan, AModelHoldingNonFiniteNumbersIsFingerprintedPlannedAndCommitted) {
    const double infinity = std::numeric_limits<double>::infinity();
    const CodecSet codecs({deckCodec(PresentationFormat::pptx)});
    std::set<std::string> fingerprints;
    for (const auto& [width, spelled] : std::vector<std::pair<double, std::string>>{
             {infinity, "\"+Infinity\""}, {-infinity, "\"-Infinity\""}, {std::nan(""), "\"NaN\""}, {960, "960.0"}}) {
        SCOPED_TRACE(spelled);
        Presentation presentation = readDeck();
        presentation.size = Size{width, 540};
        EXPECT_EQ(Fingerprint::encode(presentation.size),
                  Fingerprint::hash(bytesOf(R"({"height":540.0,"width":)" + spelled + "}")));
        const std::string model = presentation.modelFingerprint();
        EXPECT_TRUE(fingerprints.insert(model).second);
        const SavePlan plan = codecs.planWrite(presentation, std::nullopt, compressed);
        EXPECT_EQ(plan.modelFingerprint, model);
        EXPECT_EQ(codecs.encoded(presentation, plan).data, plan.result->data);
    }
}

TEST(SavePlan, WriterRefusalsBecomeOneErrorDiagnosticAndOtherFailuresPassThrough) {
    const SlideError readOnly = SlideError::unsafeEdit("ODP codecは読取専用です。ODP保存・変換は未提供です");
    const CodecSet codecs({deckCodec(PresentationFormat::pptx),
                           deckCodec(PresentationFormat::odp, [&](DeckCodec& codec) { codec.refusal = readOnly; })});

    const Presentation fromODP = readDeck(PresentationFormat::odp);
    const SavePlan odp = codecs.planWrite(fromODP, std::nullopt, compressed);
    EXPECT_EQ(odp.format, PresentationFormat::odp);
    EXPECT_TRUE(odp.actions.empty());
    EXPECT_FALSE(odp.profile || odp.result);
    ASSERT_EQ(odp.diagnostics.size(), 1U);
    EXPECT_EQ(odp.diagnostics[0],
              (SlideDiagnostic{DiagnosticCode("unsafeEdit"), std::nullopt, DiagnosticSeverity::error,
                               DiagnosticStage::write, DiagnosticAction::unresolved, DiagnosticLocation{}, 1,
                               CanonicalText(readOnly.description())}));
    EXPECT_FALSE(odp.canSave());
    EXPECT_EQ(slideErrorOf([&] { codecs.encoded(fromODP, odp); }), SlideError::unsafeEdit(readOnly.description()));

    const SavePlan keynote = codecs.planWrite(fromODP, PresentationFormat::keynote, compressed);
    EXPECT_EQ(keynote.diagnostics.at(0).code, DiagnosticCode("noCodec"));
    EXPECT_FALSE(keynote.codecIdentity || keynote.result);
    EXPECT_EQ(slideErrorOf([&] { codecs.encoded(fromODP, keynote); }),
              SlideError::noCodec(PresentationFormat::keynote));

    const CodecSet broken({deckCodec(
        PresentationFormat::pptx, [](DeckCodec& codec) { codec.refusal = SlideError::missingPart("ppt/theme.xml"); })});
    EXPECT_EQ(slideErrorOf([&] { broken.planWrite(readDeck(), std::nullopt, compressed); }),
              SlideError::missingPart("ppt/theme.xml"));
}

TEST(SavePlan, SavingChecksTheDestinationsExtensionFirst) {
    const CodecSet codecs({deckCodec(PresentationFormat::pptx)});
    const Presentation presentation = readDeck();
    const SavePlan plan = codecs.planWrite(presentation, std::nullopt, compressed);
    const TemporaryFolder folder;

    EXPECT_EQ(slideErrorOf([&] { codecs.save(presentation, folder.path() / "deck.odp", plan); }),
              SlideError::outputFormatMismatch(PresentationFormat::pptx, "odp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "deck.odp"));

    codecs.save(presentation, folder.path() / "deck.bin", plan);
    EXPECT_EQ(Platform::readFile(folder.path() / "deck.bin"), *plan.result->data);
}

TEST(SavePlan, ACancelledTaskGetsNoPlanAndWritesNothing) {
    const Platform::CancellationToken token;
    const Platform::CancellationScope scope(token);
    const CodecSet cancelsWhileWriting({deckCodec(PresentationFormat::pptx, [&](DeckCodec& codec) {
        codec.beforeCall = [&](const std::string&) { token.cancel(); };
    })});
    const Presentation presentation = readDeck();
    EXPECT_THROW(cancelsWhileWriting.planWrite(presentation, std::nullopt, compressed), Platform::CancellationError);

    // A plan made under a live token, then saved under the cancelled one.
    const CodecSet codecs({deckCodec(PresentationFormat::pptx)});
    const Platform::CancellationToken live;
    std::optional<SavePlan> plan;
    {
        const Platform::CancellationScope planning(live);
        plan = codecs.planWrite(presentation, std::nullopt, compressed);
    }
    const TemporaryFolder folder;
    EXPECT_THROW(codecs.save(presentation, folder.path() / "deck.pptx", *plan), Platform::CancellationError);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "deck.pptx"));
}

TEST(SavePlan, StrictPresentationMLHasTheStrictProfile) {
    const CodecSet codecs({deckCodec(PresentationFormat::pptx, nullptr, true)});
    EXPECT_EQ(codecs.planWrite(readDeck(), std::nullopt, compressed).profile, CapabilityProfile::ooxmlStrict);
}

TEST(SavePlan, ChangedBytesCountCreatesAndPatchesOnly) {
    SavePlan plan;
    plan.actions = {{"a.xml", Kind::remove, 100}, {"b.xml", Kind::create, 40}, {"c.xml", Kind::copy, 7}};
    EXPECT_EQ(plan.changedExpandedBytes(), 40);
    EXPECT_EQ(plan.changedPartCount(), 2);
}

TEST(SavePlan, PartActionsHaveTheirJSONForm) {
    const SavePartAction action{"ppt/slides/slide1.xml", Kind::patch, 12};
    EXPECT_EQ(encodeJSON(action), json(R"({"part":"ppt/slides/slide1.xml","kind":"patch","expandedBytes":12})"));
    EXPECT_EQ(decodeJSON<SavePartAction>(encodeJSON(action)), action);
    EXPECT_THROW(decodeJSON<SavePartAction>(json(R"({"part":"a","kind":"Patch","expandedBytes":1})")), DecodingError);
    EXPECT_THROW(decodeJSON<SavePartAction>(json(R"({"part":"a","kind":"copy"})")), DecodingError);
}

}  // namespace
}  // namespace SlideCore
