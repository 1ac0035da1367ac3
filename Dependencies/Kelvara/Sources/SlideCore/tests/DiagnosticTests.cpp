#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {
namespace {

using Code = SlideWarning::Code;

SlideWarning warning(Code code, std::optional<FeatureID> feature = std::nullopt) {
    return SlideWarning{
        code,        "ppt/slides/slide1.xml", "oleObj", "first message", 5, std::move(feature), CanonicalText("256"),
        std::nullopt};
}

TEST(SlideDiagnostic, EachWarningCodeConvertsToItsAction) {
    struct Case {
        Code code;
        std::optional<FeatureID> feature;
        DiagnosticAction action;
    };
    const std::vector<Case> cases = {
        {Code::unsupportedContent, std::nullopt, DiagnosticAction::preserved},
        {Code::uninterpretedFormatting, std::nullopt, DiagnosticAction::unresolved},
        {Code::unsupportedPart, FeatureID("SEC-006"), DiagnosticAction::unverified},
        {Code::unsupportedPart, FeatureID("SEC-005"), DiagnosticAction::preserved},
        {Code::unsupportedPart, FeatureID("sec-006"), DiagnosticAction::preserved},
        {Code::unsupportedPart, std::nullopt, DiagnosticAction::preserved},
        {Code::notesOmitted, std::nullopt, DiagnosticAction::omitted},
        {Code::macrosPreserved, FeatureID("SEC-006"), DiagnosticAction::preserved},
        {Code::rewrittenContent, std::nullopt, DiagnosticAction::rewritten},
        {Code::orphanedParts, std::nullopt, DiagnosticAction::retainedUnreferenced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.code)) + " " + (c.feature ? c.feature->rawValue.str() : "-"));
        const SlideDiagnostic diagnostic = warning(c.code, c.feature).diagnostic(DiagnosticStage::read);
        EXPECT_EQ(diagnostic.action, c.action);
        EXPECT_EQ(diagnostic.code, DiagnosticCode(std::string(toString(c.code))));
        EXPECT_EQ(diagnostic.feature, c.feature);
        EXPECT_EQ(diagnostic.severity, DiagnosticSeverity::warning);
    }
}

TEST(SlideDiagnostic, ConversionCarriesLocationCountAndMessage) {
    const SlideWarning source = warning(Code::unsupportedContent, FeatureID("OBJ-011"));
    const SlideDiagnostic read = source.diagnostic(DiagnosticStage::read);
    EXPECT_EQ(read.location,
              (DiagnosticLocation{"ppt/slides/slide1.xml", "oleObj", CanonicalText("256"), std::nullopt}));
    EXPECT_EQ(read.count, 5);
    EXPECT_EQ(read.message, "first message");

    SlideDiagnostic write = source.diagnostic(DiagnosticStage::write);
    EXPECT_EQ(write.stage, DiagnosticStage::write);
    write.stage = DiagnosticStage::read;
    EXPECT_EQ(write, read) << "the stage is the only difference";

    const std::vector<SlideWarning> warnings{source, warning(Code::notesOmitted)};
    const std::vector<SlideDiagnostic> converted = diagnostics(warnings, DiagnosticStage::read);
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0], read);
    EXPECT_EQ(converted[1].action, DiagnosticAction::omitted);
    EXPECT_TRUE(diagnostics({}, DiagnosticStage::read).empty());
}

TEST(SlideDiagnostic, JSONLeavesOutAbsentFieldsAndAcceptsAnyCode) {
    const SlideDiagnostic diagnostic{"colorUnresolved",
                                     std::nullopt,
                                     DiagnosticSeverity::warning,
                                     DiagnosticStage::read,
                                     DiagnosticAction::unresolved,
                                     DiagnosticLocation{"", "color", std::nullopt, std::nullopt},
                                     1,
                                     "色を解決できません"};
    const JSONValue json = encodeJSON(diagnostic);
    EXPECT_FALSE(json.contains("feature"));
    EXPECT_EQ(json["location"], JSONValue::parse(R"({"part":"","sourceElement":"color"})"));
    EXPECT_EQ(decodeJSON<SlideDiagnostic>(json), diagnostic);

    JSONValue anyCode = json;
    anyCode["code"] = "no warning code at all";
    EXPECT_EQ(decodeJSON<SlideDiagnostic>(anyCode).code, DiagnosticCode("no warning code at all"));

    const SlideDiagnostic located{"noCodec",
                                  FeatureID("PKG-004"),
                                  DiagnosticSeverity::error,
                                  DiagnosticStage::write,
                                  DiagnosticAction::unresolved,
                                  DiagnosticLocation{"p", "e", CanonicalText("1"), CanonicalText("2")},
                                  2,
                                  "m"};
    EXPECT_EQ(decodeJSON<SlideDiagnostic>(encodeJSON(located)), located);
}

TEST(SlideDiagnostic, DecodingRefusesUnknownRawValuesAndMissingKeys) {
    const JSONValue valid = encodeJSON(warning(Code::orphanedParts).diagnostic(DiagnosticStage::write));
    struct Case {
        const char* key;
        JSONValue value;
    };
    for (const Case& c : std::vector<Case>{{"severity", "fatal"},
                                           {"stage", "Read"},
                                           {"action", "kept"},
                                           {"count", "5"},
                                           {"location", JSONValue::parse(R"({"part":""})")}}) {
        SCOPED_TRACE(c.key);
        JSONValue json = valid;
        json[c.key] = c.value;
        EXPECT_THROW(decodeJSON<SlideDiagnostic>(json), DecodingError);
    }
    for (const char* key : {"code", "severity", "stage", "action", "location", "count", "message"}) {
        SCOPED_TRACE(key);
        JSONValue json = valid;
        json.erase(key);
        EXPECT_THROW(decodeJSON<SlideDiagnostic>(json), DecodingError);
    }
}

}  // namespace
}  // namespace SlideCore
