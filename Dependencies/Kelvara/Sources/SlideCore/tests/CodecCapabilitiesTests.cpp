/*
 * Checks how CodecCapabilities answers questions about support and how it travels through JSON.
 * Lookups fall back to unverified whenever the data gives no single clear answer, be it a missing
 * operation, no matching row or two conflicting ones. The JSON tests cover the array form of the
 * operations map, bare string identifiers and input that decoding must refuse. The row helper
 * supplies the feature rows that these tests share.
 */
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include <SlideCore/CodecCapabilities.hpp>

namespace SlideCore {
namespace {

// Fixes the operation to read and the evidence to one sample entry, so tests vary only the
// feature, profile, status and notes. The 64 letters have the length of a SHA-256 digest in hex.
FeatureCapability row(const char* feature, const CapabilityProfile& profile, CapabilityStatus status,
                      const char* notes) {
    return FeatureCapability{feature,
                             profile,
                             CapabilityOperation::read,
                             status,
                             {CapabilityEvidence{"E01", "fields.pptx", std::string(64, 'a'), "FieldTests", "dates"}},
                             notes};
}

TEST(CodecCapabilities, UnlistedOperationsAreUnverified) {
    // The operations map is empty, so every status in the loop has to come from the fallback.
    CodecCapabilities capabilities{PresentationFormat::odp, {}, "", {}};
    for (const CapabilityOperation operation : allCases<CapabilityOperation>()) {
        EXPECT_EQ(capabilities[operation], CapabilityStatus::unverified) << toString(operation);
    }
    capabilities.operations[CapabilityOperation::read] = CapabilityStatus::partial;
    EXPECT_EQ(capabilities[CapabilityOperation::read], CapabilityStatus::partial);
    // Setting read must not affect the answer for another operation.
    EXPECT_EQ(capabilities[CapabilityOperation::edit], CapabilityStatus::unverified);
}

TEST(CodecCapabilities, OnlyASingleMatchingRowDecides) {
    const auto transitional = CapabilityProfile::ooxmlTransitional;
    const FeatureCapability fields = row("TXT-020", transitional, CapabilityStatus::supported, "dates");
    const FeatureCapability strictFields =
        row("TXT-020", CapabilityProfile::ooxmlStrict, CapabilityStatus::partial, "");
    const FeatureCapability colours = row("PNT-002", transitional, CapabilityStatus::partial, "scheme");
    // Same feature, profile and operation as the row before it but another status, so neither of
    // the two may win.
    const FeatureCapability conflicting = row("PNT-002", transitional, CapabilityStatus::supported, "all");
    const CodecCapabilities capabilities{
        PresentationFormat::pptx, {}, "", {fields, strictFields, colours, conflicting}};

    // Two rows share this identifier and differ in profile, so the profile alone decides which one
    // is returned.
    EXPECT_EQ(capabilities.capability("TXT-020", CapabilityOperation::read, transitional), fields);
    EXPECT_EQ(capabilities.capability("TXT-020", CapabilityOperation::read, CapabilityProfile::ooxmlStrict),
              strictFields);

    // The fallback repeats the feature, profile and operation asked for, with unverified status
    // and neither evidence nor notes. The notes and evidence of the conflicting rows must not leak
    // into it.
    const FeatureCapability unverifiedColours{
        "PNT-002", transitional, CapabilityOperation::read, CapabilityStatus::unverified, {}, ""};
    EXPECT_EQ(capabilities.capability("PNT-002", CapabilityOperation::read, transitional), unverifiedColours)
        << "two rows conflict";

    const FeatureCapability unverifiedOther{
        "TXT-020", CapabilityProfile::odf12, CapabilityOperation::read, CapabilityStatus::unverified, {}, ""};
    EXPECT_EQ(capabilities.capability("TXT-020", CapabilityOperation::read, CapabilityProfile::odf12), unverifiedOther)
        << "another profile does not match";
    EXPECT_EQ(capabilities.capability("txt-020", CapabilityOperation::read, transitional).status,
              CapabilityStatus::unverified)
        << "identifiers compare with letter case";
    // Each row here is for read, so asking about edit finds nothing even though feature and
    // profile match.
    EXPECT_EQ(capabilities.capability("TXT-020", CapabilityOperation::edit, transitional).status,
              CapabilityStatus::unverified);
}

TEST(CapabilityProfile, ConstantsCompareAndHashByTheirText) {
    EXPECT_EQ(CapabilityProfile::ooxmlStrict, CapabilityProfile("ooxmlStrict"));
    EXPECT_EQ(CapabilityProfile::odf14.rawValue, "odf14");
    // The literal converts to a profile equal to the first constant, so three values leave two in
    // the set.
    const std::unordered_set<CapabilityProfile> profiles{CapabilityProfile::ooxmlTransitional, "ooxmlTransitional",
                                                         CapabilityProfile::odf12};
    EXPECT_EQ(profiles.size(), 2u);
    EXPECT_EQ(encodeJSON(CapabilityProfile::odf13), "odf13");
    EXPECT_EQ(decodeJSON<CapabilityProfile>(JSONValue("odf13")), CapabilityProfile::odf13);
    // An object wrapping the text is refused, although it holds a valid identifier.
    EXPECT_THROW(decodeJSON<FeatureID>(JSONValue::parse(R"({"rawValue":"TXT-020"})")), DecodingError)
        << "identifiers are bare strings";
}

TEST(CodecCapabilities, JSONRoundTripWithOperationsAsAlternatingArray) {
    const CodecCapabilities capabilities{
        PresentationFormat::pptm,
        {{CapabilityOperation::read, CapabilityStatus::partial}},
        "macros kept",
        {row("SEC-006", CapabilityProfile::ooxmlTransitional, CapabilityStatus::preserveOnly, "signatures")}};
    const JSONValue json = encodeJSON(capabilities);
    // Keys and values alternate in one flat array, so a single operation gives two elements.
    EXPECT_EQ(json["operations"], JSONValue::parse(R"(["read","partial"])"));
    EXPECT_EQ(json["format"], "pptm");
    EXPECT_EQ(json["features"][0]["evidence"][0]["fixtureSHA256"], std::string(64, 'a'));
    // Comparing the whole value also covers members that are not checked one by one above.
    EXPECT_EQ(decodeJSON<CodecCapabilities>(json), capabilities);
}

TEST(CodecCapabilities, DecodingRefusesMalformedOperations) {
    JSONValue json = encodeJSON(CodecCapabilities{PresentationFormat::pptx, {}, "", {}});
    // Three elements leave "edit" without a status, so the pairs do not come out even.
    json["operations"] = JSONValue::parse(R"(["read","partial","edit"])");
    EXPECT_THROW(decodeJSON<CodecCapabilities>(json), DecodingError);
    // The length is right this time; only the capital letter makes the status unknown.
    json["operations"] = JSONValue::parse(R"(["read","Partial"])");
    EXPECT_THROW(decodeJSON<CodecCapabilities>(json), DecodingError);

    // Read is first partial and then supported, and the later pair wins instead of causing an
    // error.
    json["operations"] = JSONValue::parse(R"(["read","partial","read","supported"])");
    EXPECT_EQ(decodeJSON<CodecCapabilities>(json)[CapabilityOperation::read], CapabilityStatus::supported)
        << "a repeated operation keeps its last status";

    // The operations set just above decode without error, so the missing key is the only reason
    // left to throw. Keep this step after that one.
    json.erase("notes");
    EXPECT_THROW(decodeJSON<CodecCapabilities>(json), DecodingError);
}

}  // namespace
}  // namespace SlideCore
