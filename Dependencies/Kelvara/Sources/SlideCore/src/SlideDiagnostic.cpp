#include "SlideCore/SlideDiagnostic.hpp"

namespace SlideCore {

JSONValue encodeJSON(const DiagnosticLocation& location) {
    JSONValue json{{"part", encodeJSON(location.part)}, {"sourceElement", encodeJSON(location.sourceElement)}};
    encodeOptionalMember(json, "slideID", location.slideID);
    encodeOptionalMember(json, "elementID", location.elementID);
    return json;
}

JSONValue encodeJSON(const SlideDiagnostic& diagnostic) {
    JSONValue json{{"code", encodeJSON(diagnostic.code)}};
    encodeOptionalMember(json, "feature", diagnostic.feature);
    json["severity"] = encodeJSON(diagnostic.severity);
    json["stage"] = encodeJSON(diagnostic.stage);
    json["action"] = encodeJSON(diagnostic.action);
    json["location"] = encodeJSON(diagnostic.location);
    json["count"] = encodeJSON(diagnostic.count);
    json["message"] = encodeJSON(diagnostic.message);
    return json;
}

template <>
DiagnosticLocation decodeJSON<DiagnosticLocation>(const JSONValue& json) {
    return DiagnosticLocation{
        .part = decodeMember<CanonicalText>(json, "part"),
        .sourceElement = decodeMember<CanonicalText>(json, "sourceElement"),
        .slideID = decodeOptionalMember<CanonicalText>(json, "slideID"),
        .elementID = decodeOptionalMember<CanonicalText>(json, "elementID"),
    };
}

template <>
SlideDiagnostic decodeJSON<SlideDiagnostic>(const JSONValue& json) {
    return SlideDiagnostic{
        .code = decodeMember<DiagnosticCode>(json, "code"),
        .feature = decodeOptionalMember<FeatureID>(json, "feature"),
        .severity = decodeMember<DiagnosticSeverity>(json, "severity"),
        .stage = decodeMember<DiagnosticStage>(json, "stage"),
        .action = decodeMember<DiagnosticAction>(json, "action"),
        .location = decodeMember<DiagnosticLocation>(json, "location"),
        .count = Platform::JSON::decodeInt(Platform::JSON::member(json, "count")),
        .message = decodeMember<CanonicalText>(json, "message"),
    };
}

}  // namespace SlideCore
