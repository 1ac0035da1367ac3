/*
 * Maps a text run and its link to and from JSON. A run is a keyed record; a link is a variant
 * whose case, external or slide, decides which target is stored.
 */
#include "SlideCore/TextRun.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

constexpr auto caseFields(std::type_identity<Link::External>) {
    return std::tuple{Field{"_0", &Link::External::target}};
}

constexpr auto caseFields(std::type_identity<Link::Slide>) {
    // Both link cases use the key "_0", so the field alone does not tell them apart.
    return std::tuple{Field{"_0", &Link::Slide::target}};
}

JSONValue encodeJSON(const Link& link) {
    return encodeCases(link.payload);
}

constexpr auto recordFields(std::type_identity<TextRun>) {
    return std::tuple{Field{"text", &TextRun::text}, Field{"style", &TextRun::style}, Field{"link", &TextRun::link},
                      Field{"field", &TextRun::field}};
}

JSONValue encodeJSON(const TextRun& run) {
    return FieldCoding::encodeRecord(run);
}

template <>
Link decodeJSON<Link>(const JSONValue& json) {
    return {decodeCases<decltype(Link::payload)>(json)};
}

template <>
TextRun decodeJSON<TextRun>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextRun>(json);
}

}  // namespace SlideCore
