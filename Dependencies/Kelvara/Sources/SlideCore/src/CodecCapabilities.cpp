#include "SlideCore/CodecCapabilities.hpp"

namespace SlideCore {

const CapabilityProfile CapabilityProfile::ooxmlTransitional("ooxmlTransitional");
const CapabilityProfile CapabilityProfile::ooxmlStrict("ooxmlStrict");
const CapabilityProfile CapabilityProfile::odf12("odf12");
const CapabilityProfile CapabilityProfile::odf13("odf13");
const CapabilityProfile CapabilityProfile::odf14("odf14");

CapabilityStatus CodecCapabilities::operator[](CapabilityOperation operation) const {
    const auto found = operations.find(operation);
    return found == operations.end() ? CapabilityStatus::unverified : found->second;
}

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
    if (matches == 1) return *match;
    return FeatureCapability{feature, profile, operation, CapabilityStatus::unverified, {}, {}};
}

JSONValue encodeJSON(const CapabilityEvidence& evidence) {
    return JSONValue{
        {"id", encodeJSON(evidence.id)},
        {"fixture", encodeJSON(evidence.fixture)},
        {"fixtureSHA256", encodeJSON(evidence.fixtureSHA256)},
        {"test", encodeJSON(evidence.test)},
        {"scope", encodeJSON(evidence.scope)},
    };
}

JSONValue encodeJSON(const FeatureCapability& capability) {
    return JSONValue{
        {"feature", encodeJSON(capability.feature)},     {"profile", encodeJSON(capability.profile)},
        {"operation", encodeJSON(capability.operation)}, {"status", encodeJSON(capability.status)},
        {"evidence", encodeJSON(capability.evidence)},   {"notes", encodeJSON(capability.notes)},
    };
}

JSONValue encodeJSON(const CodecCapabilities& capabilities) {
    const auto encodeKey = [](CapabilityOperation operation) { return encodeJSON(operation); };
    const auto encodeValue = [](CapabilityStatus status) { return encodeJSON(status); };
    return JSONValue{
        {"format", encodeJSON(capabilities.format)},
        {"operations", Platform::JSON::encodePairs(capabilities.operations, encodeKey, encodeValue)},
        {"notes", encodeJSON(capabilities.notes)},
        {"features", encodeJSON(capabilities.features)},
    };
}

template <>
CapabilityEvidence decodeJSON<CapabilityEvidence>(const JSONValue& json) {
    return CapabilityEvidence{
        .id = decodeMember<CanonicalText>(json, "id"),
        .fixture = decodeMember<CanonicalText>(json, "fixture"),
        .fixtureSHA256 = decodeMember<CanonicalText>(json, "fixtureSHA256"),
        .test = decodeMember<CanonicalText>(json, "test"),
        .scope = decodeMember<CanonicalText>(json, "scope"),
    };
}

template <>
FeatureCapability decodeJSON<FeatureCapability>(const JSONValue& json) {
    return FeatureCapability{
        .feature = decodeMember<FeatureID>(json, "feature"),
        .profile = decodeMember<CapabilityProfile>(json, "profile"),
        .operation = decodeMember<CapabilityOperation>(json, "operation"),
        .status = decodeMember<CapabilityStatus>(json, "status"),
        .evidence = decodeMember<std::vector<CapabilityEvidence>>(json, "evidence"),
        .notes = decodeMember<CanonicalText>(json, "notes"),
    };
}

template <>
CodecCapabilities decodeJSON<CodecCapabilities>(const JSONValue& json) {
    using Operations = std::map<CapabilityOperation, CapabilityStatus>;
    return CodecCapabilities{
        .format = decodeMember<PresentationFormat>(json, "format"),
        .operations = Platform::JSON::decodePairs<Operations>(
            Platform::JSON::member(json, "operations"), decodeJSON<CapabilityOperation>, decodeJSON<CapabilityStatus>),
        .notes = decodeMember<CanonicalText>(json, "notes"),
        .features = decodeMember<std::vector<FeatureCapability>>(json, "features"),
    };
}

}  // namespace SlideCore
