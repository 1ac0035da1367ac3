#pragma once
// What a codec declares it can do with its format: a status per operation and
// a ledger of feature rows, each naming its conformance profile, its status and
// the evidence behind the claim. The ledgers themselves belong to the codecs.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/FeatureID.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PresentationFormat.hpp>

namespace SlideCore {

enum class CapabilityOperation { inspect, read, create, edit, preserve, convert, render, play };

constexpr std::array<std::pair<CapabilityOperation, std::string_view>, 8> enumerationCases(CapabilityOperation) {
    return {{
        {CapabilityOperation::inspect, "inspect"},
        {CapabilityOperation::read, "read"},
        {CapabilityOperation::create, "create"},
        {CapabilityOperation::edit, "edit"},
        {CapabilityOperation::preserve, "preserve"},
        {CapabilityOperation::convert, "convert"},
        {CapabilityOperation::render, "render"},
        {CapabilityOperation::play, "play"},
    }};
}

enum class CapabilityStatus { supported, partial, preserveOnly, unsupported, notApplicable, unverified };

constexpr std::array<std::pair<CapabilityStatus, std::string_view>, 6> enumerationCases(CapabilityStatus) {
    return {{
        {CapabilityStatus::supported, "supported"},
        {CapabilityStatus::partial, "partial"},
        {CapabilityStatus::preserveOnly, "preserveOnly"},
        {CapabilityStatus::unsupported, "unsupported"},
        {CapabilityStatus::notApplicable, "notApplicable"},
        {CapabilityStatus::unverified, "unverified"},
    }};
}

/// The conformance profile a ledger row applies to. Any text is accepted; the
/// JSON form is the bare string.
struct CapabilityProfile : TextIdentifier<CapabilityProfile> {
    using TextIdentifier::TextIdentifier;

    static const CapabilityProfile ooxmlTransitional;
    static const CapabilityProfile ooxmlStrict;
    static const CapabilityProfile odf12;
    static const CapabilityProfile odf13;
    static const CapabilityProfile odf14;
};

struct CapabilityEvidence {
    CanonicalText id;             // "E" and two digits, such as "E01"
    CanonicalText fixture;        // file name of the test document
    CanonicalText fixtureSHA256;  // 64 lower-case hexadecimal digits
    CanonicalText test;           // the test that exercises the claim
    CanonicalText scope;          // what that test checks and what it does not

    friend bool operator==(const CapabilityEvidence&, const CapabilityEvidence&) = default;
};

struct FeatureCapability {
    FeatureID feature;
    CapabilityProfile profile;
    CapabilityOperation operation;
    CapabilityStatus status;
    std::vector<CapabilityEvidence> evidence;
    CanonicalText notes;

    friend bool operator==(const FeatureCapability&, const FeatureCapability&) = default;
};

struct CodecCapabilities {
    PresentationFormat format;
    /// Operations not listed count as unverified.
    std::map<CapabilityOperation, CapabilityStatus> operations;
    CanonicalText notes;
    std::vector<FeatureCapability> features;

    /// The stored status of the operation, or unverified.
    CapabilityStatus operator[](CapabilityOperation operation) const;

    /// The one ledger row for this feature, operation and profile. No row, or
    /// several (conflicting claims never decide), gives an unverified row with
    /// no evidence and empty notes.
    FeatureCapability capability(const FeatureID& feature, CapabilityOperation operation,
                                 const CapabilityProfile& profile) const;

    friend bool operator==(const CodecCapabilities&, const CodecCapabilities&) = default;
};

JSONValue encodeJSON(const CapabilityEvidence& evidence);
JSONValue encodeJSON(const FeatureCapability& capability);
/// "operations" is a flat array alternating operation and status.
JSONValue encodeJSON(const CodecCapabilities& capabilities);

template <>
CapabilityEvidence decodeJSON<CapabilityEvidence>(const JSONValue& json);
template <>
FeatureCapability decodeJSON<FeatureCapability>(const JSONValue& json);
/// An "operations" array of odd length fails; a repeated operation keeps its last status.
template <>
CodecCapabilities decodeJSON<CodecCapabilities>(const JSONValue& json);

}  // namespace SlideCore

template <>
struct std::hash<SlideCore::CapabilityProfile> : std::hash<SlideCore::TextIdentifier<SlideCore::CapabilityProfile>> {};
