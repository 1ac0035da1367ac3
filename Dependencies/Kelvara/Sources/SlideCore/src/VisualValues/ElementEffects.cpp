/*
 * Converts effect values to and from JSON through field tables, in which each caseFields or
 * recordFields overload pairs a JSON key with a member pointer. Plain records go through
 * FieldCoding, while VisualEffect hands its payload to the case coders. One table serves both
 * directions, so a changed key alters both what is written and what can be read back.
 */
#include "SlideCore/ElementEffects.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

// The std::type_identity argument carries only a type, so an overload can be picked without
// building a value.
constexpr auto caseFields(std::type_identity<VisualEffect::Shadow>) {
    return std::tuple{Field{"_0", &VisualEffect::Shadow::shadow}};
}

constexpr auto caseFields(std::type_identity<VisualEffect::Unsupported>) {
    return std::tuple{Field{"name", &VisualEffect::Unsupported::name}, Field{"xml", &VisualEffect::Unsupported::xml}};
}

constexpr auto recordFields(std::type_identity<StyleReference>) {
    return std::tuple{Field{"index", &StyleReference::index}, Field{"color", &StyleReference::color}};
}

JSONValue encodeJSON(const StyleReference& reference) {
    return FieldCoding::encodeRecord(reference);
}

constexpr auto recordFields(std::type_identity<OuterShadow>) {
    return std::tuple{Field{"blurRadius", &OuterShadow::blurRadius},
                      Field{"distance", &OuterShadow::distance},
                      Field{"direction", &OuterShadow::direction},
                      Field{"scaleX", &OuterShadow::scaleX},
                      Field{"scaleY", &OuterShadow::scaleY},
                      Field{"skewX", &OuterShadow::skewX},
                      Field{"skewY", &OuterShadow::skewY},
                      Field{"alignment", &OuterShadow::alignment},
                      Field{"rotateWithShape", &OuterShadow::rotateWithShape},
                      Field{"color", &OuterShadow::color}};
}

JSONValue encodeJSON(const OuterShadow& shadow) {
    return FieldCoding::encodeRecord(shadow);
}

JSONValue encodeJSON(const VisualEffect& effect) {
    return encodeCases(effect.payload);
}

// The return type is deduced from the body, so this table has to be defined before any code that
// needs its type.
constexpr auto recordFields(std::type_identity<ElementEffects>) {
    return std::tuple{Field{"direct", &ElementEffects::direct}, Field{"reference", &ElementEffects::reference}};
}

JSONValue encodeJSON(const ElementEffects& effects) {
    return FieldCoding::encodeRecord(effects);
}

template <>
StyleReference decodeJSON<StyleReference>(const JSONValue& json) {
    return FieldCoding::decodeRecord<StyleReference>(json);
}

template <>
OuterShadow decodeJSON<OuterShadow>(const JSONValue& json) {
    return FieldCoding::decodeRecord<OuterShadow>(json);
}

template <>
VisualEffect decodeJSON<VisualEffect>(const JSONValue& json) {
    // decltype takes the list of cases from the payload member itself, so the decoder follows its
    // declaration. The braces then build the VisualEffect around the decoded payload.
    return {decodeCases<decltype(VisualEffect::payload)>(json)};
}

template <>
ElementEffects decodeJSON<ElementEffects>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ElementEffects>(json);
}

}  // namespace SlideCore
