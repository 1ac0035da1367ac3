#include "SlideCore/TextRun.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

JSONValue encodePayload(const Link::External& link) {
    return unlabelled(encodeJSON(link.target));
}
JSONValue encodePayload(const Link::Slide& link) {
    return unlabelled(encodeJSON(link.target));
}

Link::External decodePayload(const JSONValue& json, std::type_identity<Link::External>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
Link::Slide decodePayload(const JSONValue& json, std::type_identity<Link::Slide>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}

JSONValue encodeJSON(const Link& link) {
    return encodeCases(link.payload);
}

JSONValue encodeJSON(const TextRun& run) {
    JSONValue json{{"text", encodeJSON(run.text)}, {"style", encodeJSON(run.style)}};
    encodeOptionalMember(json, "link", run.link);
    encodeOptionalMember(json, "field", run.field);
    return json;
}

template <>
Link decodeJSON<Link>(const JSONValue& json) {
    return {decodeCases<decltype(Link::payload)>(json)};
}

template <>
TextRun decodeJSON<TextRun>(const JSONValue& json) {
    return TextRun{
        .text = decodeMember<CanonicalText>(json, "text"),
        .style = decodeMember<TextStyle>(json, "style"),
        .link = decodeOptionalMember<Link>(json, "link"),
        .field = decodeOptionalMember<TextField>(json, "field"),
    };
}

}  // namespace SlideCore
