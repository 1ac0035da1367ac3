#pragma once
// The one record through which every stage of the engine says what it did not
// do faithfully: what happened, how serious it is, in which stage, what the
// engine did about it, where, how often, and a message for people. Reading
// warnings convert to diagnostics (SlideWarning::diagnostic); colour
// resolution, text fields and save planning make their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/FeatureID.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// What happened. Any text is a valid code; the JSON form is the bare string.
using DiagnosticCode = TextIdentifier<struct DiagnosticCodeTag>;

enum class DiagnosticStage { read, write };

constexpr std::array<std::pair<DiagnosticStage, std::string_view>, 2> enumerationCases(DiagnosticStage) {
    return {{
        {DiagnosticStage::read, "read"},
        {DiagnosticStage::write, "write"},
    }};
}

enum class DiagnosticSeverity { information, warning, error };

constexpr std::array<std::pair<DiagnosticSeverity, std::string_view>, 3> enumerationCases(DiagnosticSeverity) {
    return {{
        {DiagnosticSeverity::information, "information"},
        {DiagnosticSeverity::warning, "warning"},
        {DiagnosticSeverity::error, "error"},
    }};
}

/// What the engine did about the finding.
enum class DiagnosticAction {
    preserved,             // carried through unchanged when written again
    unresolved,            // not worked out; a fallback was used or nothing done
    omitted,               // left out
    rewritten,             // written anew
    retainedUnreferenced,  // kept in the package although nothing references it
    unverified,            // kept, but its correctness was not confirmed
};

constexpr std::array<std::pair<DiagnosticAction, std::string_view>, 6> enumerationCases(DiagnosticAction) {
    return {{
        {DiagnosticAction::preserved, "preserved"},
        {DiagnosticAction::unresolved, "unresolved"},
        {DiagnosticAction::omitted, "omitted"},
        {DiagnosticAction::rewritten, "rewritten"},
        {DiagnosticAction::retainedUnreferenced, "retainedUnreferenced"},
        {DiagnosticAction::unverified, "unverified"},
    }};
}

struct DiagnosticLocation {
    CanonicalText part;           // empty when no part is concerned
    CanonicalText sourceElement;  // markup element or construct concerned
    std::optional<CanonicalText> slideID;
    std::optional<CanonicalText> elementID;

    friend bool operator==(const DiagnosticLocation&, const DiagnosticLocation&) = default;
};

struct SlideDiagnostic {
    DiagnosticCode code;
    std::optional<FeatureID> feature;
    DiagnosticSeverity severity = DiagnosticSeverity::warning;
    DiagnosticStage stage = DiagnosticStage::read;
    DiagnosticAction action = DiagnosticAction::preserved;
    DiagnosticLocation location;
    std::int64_t count = 1;
    CanonicalText message;

    friend bool operator==(const SlideDiagnostic&, const SlideDiagnostic&) = default;
};

JSONValue encodeJSON(const DiagnosticLocation& location);
JSONValue encodeJSON(const SlideDiagnostic& diagnostic);

template <>
DiagnosticLocation decodeJSON<DiagnosticLocation>(const JSONValue& json);
/// Every key but "feature" is required; any "code" text is accepted.
template <>
SlideDiagnostic decodeJSON<SlideDiagnostic>(const JSONValue& json);

}  // namespace SlideCore
