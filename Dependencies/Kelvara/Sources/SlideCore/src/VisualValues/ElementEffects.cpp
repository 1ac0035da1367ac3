#include "SlideCore/ElementEffects.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

JSONValue encodePayload(const VisualEffect::Shadow& effect) {
    return unlabelled(encodeJSON(effect.shadow));
}
JSONValue encodePayload(const VisualEffect::Unsupported& effect) {
    return JSONValue{{"name", encodeJSON(effect.name)}, {"xml", encodeJSON(effect.xml)}};
}

VisualEffect::Shadow decodePayload(const JSONValue& json, std::type_identity<VisualEffect::Shadow>) {
    return {decodeMember<OuterShadow>(json, "_0")};
}
VisualEffect::Unsupported decodePayload(const JSONValue& json, std::type_identity<VisualEffect::Unsupported>) {
    return {decodeMember<CanonicalText>(json, "name"), decodeMember<CanonicalText>(json, "xml")};
}

JSONValue encodeJSON(const StyleReference& reference) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "index", reference.index);
    encodeOptionalMember(json, "color", reference.color);
    return json;
}

JSONValue encodeJSON(const OuterShadow& shadow) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "blurRadius", shadow.blurRadius);
    encodeOptionalMember(json, "distance", shadow.distance);
    encodeOptionalMember(json, "direction", shadow.direction);
    encodeOptionalMember(json, "scaleX", shadow.scaleX);
    encodeOptionalMember(json, "scaleY", shadow.scaleY);
    encodeOptionalMember(json, "skewX", shadow.skewX);
    encodeOptionalMember(json, "skewY", shadow.skewY);
    encodeOptionalMember(json, "alignment", shadow.alignment);
    encodeOptionalMember(json, "rotateWithShape", shadow.rotateWithShape);
    encodeOptionalMember(json, "color", shadow.color);
    return json;
}

JSONValue encodeJSON(const VisualEffect& effect) {
    return encodeCases(effect.payload);
}

JSONValue encodeJSON(const ElementEffects& effects) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "direct", effects.direct);
    encodeOptionalMember(json, "reference", effects.reference);
    return json;
}

template <>
StyleReference decodeJSON<StyleReference>(const JSONValue& json) {
    return StyleReference{
        .index = decodeOptionalMember<std::int64_t>(json, "index"),
        .color = decodeOptionalMember<Color>(json, "color"),
    };
}

template <>
OuterShadow decodeJSON<OuterShadow>(const JSONValue& json) {
    return OuterShadow{
        .blurRadius = decodeOptionalMember<double>(json, "blurRadius"),
        .distance = decodeOptionalMember<double>(json, "distance"),
        .direction = decodeOptionalMember<double>(json, "direction"),
        .scaleX = decodeOptionalMember<double>(json, "scaleX"),
        .scaleY = decodeOptionalMember<double>(json, "scaleY"),
        .skewX = decodeOptionalMember<double>(json, "skewX"),
        .skewY = decodeOptionalMember<double>(json, "skewY"),
        .alignment = decodeOptionalMember<CanonicalText>(json, "alignment"),
        .rotateWithShape = decodeOptionalMember<bool>(json, "rotateWithShape"),
        .color = decodeOptionalMember<Color>(json, "color"),
    };
}

template <>
VisualEffect decodeJSON<VisualEffect>(const JSONValue& json) {
    return {decodeCases<decltype(VisualEffect::payload)>(json)};
}

template <>
ElementEffects decodeJSON<ElementEffects>(const JSONValue& json) {
    return ElementEffects{
        .direct = decodeOptionalMember<std::vector<VisualEffect>>(json, "direct"),
        .reference = decodeOptionalMember<StyleReference>(json, "reference"),
    };
}

}  // namespace SlideCore
