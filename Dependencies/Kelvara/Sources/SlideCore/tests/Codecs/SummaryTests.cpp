// What the registry's results report: the preservation summary of a
// presentation, the presentation summary of an inspection, the diagnostics of
// read and write results, and the JSON forms of the summaries and slide
// descriptors.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/PresentationSummary.hpp>
#include <SlideCore/ReadResult.hpp>
#include <SlideCore/SlideDescriptor.hpp>
#include <SlideCore/SlideReadResult.hpp>
#include <SlideCore/WriteResult.hpp>

#include "../ValueCoding.hpp"
#include "CodecFixtures.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

SlideWarning warning(SlideWarning::Code code, std::int64_t count, CanonicalText part = "ppt/slides/slide1.xml") {
    SlideWarning result;
    result.code = code;
    result.part = std::move(part);
    result.element = "x";
    result.message = "m";
    result.count = count;
    return result;
}

Element opaque(CanonicalText id) {
    return Element{.id = std::move(id), .kind = Element::Kind::opaque};
}

Element groupOf(CanonicalText id, std::vector<Element> children) {
    return Element{.id = std::move(id), .kind = Element::Kind::group, .children = std::move(children)};
}

TEST(PreservationSummary, WithoutStorageNothingIsRetained) {
    const Presentation fresh(Size::widescreen, {}, Metadata{});
    EXPECT_EQ(fresh.preservationSummary(), PreservationSummary{});
    EXPECT_EQ(encodeJSON(fresh.preservationSummary()),
              json(R"({"hasOriginal": false, "originalBytes": 0, "retainedPartCount": 0,
                       "opaqueElementCount": 0, "warningCounts": []})"));
}

TEST(PreservationSummary, CountsPartsOpaqueElementsAndWarnings) {
    const std::vector<Slide> slides = {
        Slide{.id = "1", .elements = {opaque("a"), groupOf("g", {groupOf("h", {opaque("b")})}), Element{.id = "c"}}},
        Slide{.id = "2", .elements = {groupOf("o", {})}},
    };
    Presentation presentation = presentationReadAs(
        PresentationFormat::odp, slides,
        {warning(SlideWarning::Code::unsupportedPart, 2), warning(SlideWarning::Code::unsupportedPart, 3, "other.xml"),
         warning(SlideWarning::Code::notesOmitted, 1)});
    presentation.slides[1].elements[0].kind = Element::Kind::opaque;  // an opaque group counts once, itself

    const PreservationSummary summary = presentation.preservationSummary();
    EXPECT_EQ(summary.sourceFormat, PresentationFormat::odp);
    EXPECT_TRUE(summary.hasOriginal);
    EXPECT_EQ(summary.originalBytes, static_cast<std::int64_t>(presentation.storage->data()->size()));
    EXPECT_EQ(summary.retainedPartCount, 2);
    EXPECT_EQ(summary.opaqueElementCount, 3);
    EXPECT_EQ(summary.warningCounts, (std::map<SlideWarning::Code, std::int64_t>{
                                         {SlideWarning::Code::unsupportedPart, 5},
                                         {SlideWarning::Code::notesOmitted, 1},
                                     }));
    EXPECT_EQ(roundTrip(summary), summary);
}

TEST(PreservationSummary, WarningCountsNeverWrap) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const Presentation presentation = presentationReadAs(
        PresentationFormat::pptx, {},
        {warning(SlideWarning::Code::orphanedParts, max), warning(SlideWarning::Code::orphanedParts, 7, "b")});
    EXPECT_EQ(presentation.preservationSummary().warningCounts.at(SlideWarning::Code::orphanedParts), max);
}

TEST(PreservationSummary, DecodingTakesWarningCountsAsAlternatingPairs) {
    const PreservationSummary decoded = decodeJSON<PreservationSummary>(json(R"({
        "sourceFormat": null, "hasOriginal": true, "originalBytes": 10, "retainedPartCount": 2,
        "opaqueElementCount": 1, "warningCounts": ["notesOmitted", 1, "orphanedParts", 4, "notesOmitted", 3]})"));
    EXPECT_EQ(decoded.sourceFormat, std::nullopt);
    EXPECT_EQ(decoded.warningCounts, (std::map<SlideWarning::Code, std::int64_t>{
                                         {SlideWarning::Code::notesOmitted, 3},
                                         {SlideWarning::Code::orphanedParts, 4},
                                     }))
        << "a repeated code keeps its last count";

    EXPECT_NE(decodingFailure<PreservationSummary>(json(R"({"hasOriginal": true, "originalBytes": 10,
        "retainedPartCount": 2, "opaqueElementCount": 1, "warningCounts": ["notesOmitted"]})")),
              "decoded");
    EXPECT_NE(decodingFailure<PreservationSummary>(json(R"({"hasOriginal": true, "originalBytes": 10,
        "retainedPartCount": 2, "warningCounts": []})")),
              "decoded");
}

TEST(PresentationSummary, AddsUpExpandedSizesAndCodesAllFiveKeys) {
    const PresentationSummary summary{
        .format = PresentationFormat::pptm,
        .size = Size::standard,
        .slideCount = 3,
        .metadata = Metadata{.title = CanonicalText("Deck")},
        .parts = {PackagePart{.path = "a", .compressedSize = 1, .expandedSize = 10},
                  PackagePart{.path = "b", .compressedSize = 2, .expandedSize = 20}},
    };
    EXPECT_EQ(summary.expandedBytes(), 30);
    EXPECT_EQ(PresentationSummary{}.expandedBytes(), 0);
    PresentationSummary huge = summary;
    huge.parts[0].expandedSize = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(huge.expandedBytes(), std::numeric_limits<std::int64_t>::max());

    const JSONValue encoded = encodeJSON(summary);
    EXPECT_EQ(encoded["format"], "pptm");
    EXPECT_EQ(encoded["slideCount"], 3);
    const PresentationSummary decoded = roundTrip(summary);
    EXPECT_EQ(encodeJSON(decoded), encoded);
    for (const char* key : {"format", "size", "slideCount", "metadata", "parts"}) {
        SCOPED_TRACE(key);
        JSONValue missing = encoded;
        missing.erase(key);
        EXPECT_NE(decodingFailure<PresentationSummary>(missing), "decoded");
    }
}

TEST(CodecResults, DiagnosticsFollowTheStageOfTheResult) {
    const std::vector<SlideWarning> warnings = {warning(SlideWarning::Code::notesOmitted, 1),
                                                warning(SlideWarning::Code::rewrittenContent, 2)};
    const ReadResult read(presentationReadAs(PresentationFormat::pptx, {}, warnings));
    EXPECT_EQ(read.warnings(), warnings);
    EXPECT_EQ(read.presentation.readDiagnostics(), diagnostics(warnings, DiagnosticStage::read));
    EXPECT_EQ(read.diagnostics(), read.presentation.readDiagnostics());
    EXPECT_TRUE(Presentation(Size::widescreen, {}, Metadata{}).readDiagnostics().empty());
    EXPECT_EQ(read.preservationSummary(), read.presentation.preservationSummary());

    const WriteResult written(nullptr, warnings);
    EXPECT_TRUE(written.data->empty());
    EXPECT_EQ(written.diagnostics(), diagnostics(warnings, DiagnosticStage::write));
    EXPECT_EQ(SlideReadResult(Slide{.id = "1"}, warnings).diagnostics(), diagnostics(warnings, DiagnosticStage::read));
}

TEST(SlideDescriptor, JSONHasItsThreeKeys) {
    const SlideDescriptor descriptor{.id = "256", .name = "", .index = 4};
    EXPECT_EQ(encodeJSON(descriptor), json(R"({"id": "256", "name": "", "index": 4})"));
    EXPECT_EQ(roundTrip(descriptor), descriptor);
    EXPECT_NE(decodingFailure<SlideDescriptor>(json(R"({"id": "256", "index": 4})")), "decoded");
}

}  // namespace
}  // namespace SlideCore
