/*
 * Answers what a codec can do, per operation or per feature, and turns the capability records into
 * JSON and back. A lookup without a clear answer yields unverified instead of an error. Each
 * record has one recordFields table that pairs JSON keys with members, and the encodeJSON and
 * decodeJSON functions hand the work to FieldCoding.
 */
#include "SlideCore/CodecCapabilities.hpp"

namespace SlideCore {

using Platform::Field;

const CapabilityProfile CapabilityProfile::ooxmlTransitional("ooxmlTransitional");
const CapabilityProfile CapabilityProfile::ooxmlStrict("ooxmlStrict");
const CapabilityProfile CapabilityProfile::odf12("odf12");
const CapabilityProfile CapabilityProfile::odf13("odf13");
const CapabilityProfile CapabilityProfile::odf14("odf14");

// An operation missing from the map is reported as unverified, so a caller can't tell it from one
// listed as unverified.
CapabilityStatus CodecCapabilities::operator[](CapabilityOperation operation) const {
    const auto found = operations.find(operation);
    return found == operations.end() ? CapabilityStatus::unverified : found->second;
}

// Looks for the row that matches feature, operation and profile together. The scan goes through
// all rows instead of stopping at the first match, because a second match changes the answer.
FeatureCapability CodecCapabilities::capability(const FeatureID& feature, CapabilityOperation operation,
                                                const CapabilityProfile& profile) const {
    const FeatureCapability* match = nullptr;
    int matches = 0;
    for (const FeatureCapability& row : features) {
        if (row.feature == feature && row.operation == operation && row.profile == profile) {
            match = &row;
            ++matches;
        }
    }
    // Only a single match counts. With none, or with two rows for the same three values, even if
    // they agree, the caller gets an unverified row for what it asked, without the evidence or
    // notes of either row.
    if (matches == 1) return *match;
    return FeatureCapability{feature, profile, operation, CapabilityStatus::unverified, {}, {}};
}

// The strings are the keys of the JSON form, so renaming one changes the format, while renaming a
// member does not. The return type is deduced, so the table has to be defined before the functions
// that use it.
constexpr auto recordFields(std::type_identity<CapabilityEvidence>) {
    return std::tuple{Field{"id", &CapabilityEvidence::id}, Field{"fixture", &CapabilityEvidence::fixture},
                      Field{"fixtureSHA256", &CapabilityEvidence::fixtureSHA256},
                      Field{"test", &CapabilityEvidence::test}, Field{"scope", &CapabilityEvidence::scope}};
}

JSONValue encodeJSON(const CapabilityEvidence& evidence) {
    return FieldCoding::encodeRecord(evidence);
}

constexpr auto recordFields(std::type_identity<FeatureCapability>) {
    return std::tuple{Field{"feature", &FeatureCapability::feature},     Field{"profile", &FeatureCapability::profile},
                      Field{"operation", &FeatureCapability::operation}, Field{"status", &FeatureCapability::status},
                      Field{"evidence", &FeatureCapability::evidence},   Field{"notes", &FeatureCapability::notes}};
}

JSONValue encodeJSON(const FeatureCapability& capability) {
    return FieldCoding::encodeRecord(capability);
}

// The features nest FeatureCapability records, which in turn nest their evidence, so a key changed
// in either table above also changes this JSON.
constexpr auto recordFields(std::type_identity<CodecCapabilities>) {
    return std::tuple{Field{"format", &CodecCapabilities::format}, Field{"operations", &CodecCapabilities::operations},
                      Field{"notes", &CodecCapabilities::notes}, Field{"features", &CodecCapabilities::features}};
}

JSONValue encodeJSON(const CodecCapabilities& capabilities) {
    return FieldCoding::encodeRecord(capabilities);
}

template <>
CapabilityEvidence decodeJSON<CapabilityEvidence>(const JSONValue& json) {
    return FieldCoding::decodeRecord<CapabilityEvidence>(json);
}

template <>
FeatureCapability decodeJSON<FeatureCapability>(const JSONValue& json) {
    return FieldCoding::decodeRecord<FeatureCapability>(json);
}

template <>
CodecCapabilities decodeJSON<CodecCapabilities>(const JSONValue& json) {
    return FieldCoding::decodeRecord<CodecCapabilities>(json);
}

}  // namespace SlideCore
