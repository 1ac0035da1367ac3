#include "SlideCore/SlideWarning.hpp"

namespace SlideCore {
namespace {

DiagnosticAction actionFor(const SlideWarning& warning) {
    using Code = SlideWarning::Code;
    switch (warning.code) {
        case Code::unsupportedContent:
            return DiagnosticAction::preserved;
        case Code::uninterpretedFormatting:
            return DiagnosticAction::unresolved;
        case Code::unsupportedPart:
            // A part kept under the signature feature is kept, but nothing vouches for it.
            return warning.feature == FeatureID("SEC-006") ? DiagnosticAction::unverified : DiagnosticAction::preserved;
        case Code::notesOmitted:
            return DiagnosticAction::omitted;
        case Code::macrosPreserved:
            return DiagnosticAction::preserved;
        case Code::rewrittenContent:
            return DiagnosticAction::rewritten;
        case Code::orphanedParts:
            return DiagnosticAction::retainedUnreferenced;
    }
    return DiagnosticAction::preserved;
}

}  // namespace

SlideDiagnostic SlideWarning::diagnostic(DiagnosticStage stage) const {
    return SlideDiagnostic{
        .code = DiagnosticCode(std::string(toString(code))),
        .feature = feature,
        .severity = DiagnosticSeverity::warning,
        .stage = stage,
        .action = actionFor(*this),
        .location =
            DiagnosticLocation{.part = part, .sourceElement = element, .slideID = slideID, .elementID = elementID},
        .count = count,
        .message = message,
    };
}

std::vector<SlideDiagnostic> diagnostics(std::span<const SlideWarning> warnings, DiagnosticStage stage) {
    std::vector<SlideDiagnostic> result;
    result.reserve(warnings.size());
    for (const SlideWarning& warning : warnings) result.push_back(warning.diagnostic(stage));
    return result;
}

JSONValue encodeJSON(const SlideWarning& warning) {
    JSONValue json{
        {"code", encodeJSON(warning.code)},
        {"part", encodeJSON(warning.part)},
        {"element", encodeJSON(warning.element)},
        {"message", encodeJSON(warning.message)},
        {"count", warning.count},
    };
    encodeOptionalMember(json, "feature", warning.feature);
    encodeOptionalMember(json, "slideID", warning.slideID);
    encodeOptionalMember(json, "elementID", warning.elementID);
    return json;
}

template <>
SlideWarning decodeJSON<SlideWarning>(const JSONValue& json) {
    return SlideWarning{
        .code = decodeMember<SlideWarning::Code>(json, "code"),
        .part = decodeMember<CanonicalText>(json, "part"),
        .element = decodeMember<CanonicalText>(json, "element"),
        .message = decodeMember<CanonicalText>(json, "message"),
        .count = Platform::JSON::decodeInt(Platform::JSON::member(json, "count")),
        .feature = decodeOptionalMember<FeatureID>(json, "feature"),
        .slideID = decodeOptionalMember<CanonicalText>(json, "slideID"),
        .elementID = decodeOptionalMember<CanonicalText>(json, "elementID"),
    };
}

}  // namespace SlideCore
