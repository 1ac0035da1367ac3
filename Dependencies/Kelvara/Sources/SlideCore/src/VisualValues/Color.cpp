#include "SlideCore/Color.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

const Color Color::black = Color::rgb("000000");
const Color Color::white = Color::rgb("FFFFFF");
const Color Color::blue = Color::rgb("2364AA");

JSONValue encodePayload(const ColorBase::SRGB& base) {
    return unlabelled(encodeJSON(base.hex));
}
JSONValue encodePayload(const ColorBase::Scheme& base) {
    return unlabelled(encodeJSON(base.name));
}
JSONValue encodePayload(const ColorBase::System& base) {
    JSONValue json{{"name", encodeJSON(base.name)}};
    encodeOptionalMember(json, "fallback", base.fallback);
    return json;
}
JSONValue encodePayload(const ColorBase::SCRGB& base) {
    return JSONValue{{"red", encodeJSON(base.red)}, {"green", encodeJSON(base.green)}, {"blue", encodeJSON(base.blue)}};
}
JSONValue encodePayload(const ColorBase::HSL& base) {
    return JSONValue{{"hue", encodeJSON(base.hue)},
                     {"saturation", encodeJSON(base.saturation)},
                     {"luminance", encodeJSON(base.luminance)}};
}
JSONValue encodePayload(const ColorBase::Preset& base) {
    return unlabelled(encodeJSON(base.name));
}

ColorBase::SRGB decodePayload(const JSONValue& json, std::type_identity<ColorBase::SRGB>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
ColorBase::Scheme decodePayload(const JSONValue& json, std::type_identity<ColorBase::Scheme>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
ColorBase::System decodePayload(const JSONValue& json, std::type_identity<ColorBase::System>) {
    return {decodeMember<CanonicalText>(json, "name"), decodeOptionalMember<CanonicalText>(json, "fallback")};
}
ColorBase::SCRGB decodePayload(const JSONValue& json, std::type_identity<ColorBase::SCRGB>) {
    return {decodeMember<double>(json, "red"), decodeMember<double>(json, "green"), decodeMember<double>(json, "blue")};
}
ColorBase::HSL decodePayload(const JSONValue& json, std::type_identity<ColorBase::HSL>) {
    return {decodeMember<double>(json, "hue"), decodeMember<double>(json, "saturation"),
            decodeMember<double>(json, "luminance")};
}
ColorBase::Preset decodePayload(const JSONValue& json, std::type_identity<ColorBase::Preset>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}

JSONValue encodePayload(const Color::RGB& color) {
    return unlabelled(encodeJSON(color.hex));
}
JSONValue encodePayload(const Color::Theme& color) {
    return unlabelled(encodeJSON(color.name));
}
JSONValue encodePayload(const Color::Value& color) {
    return unlabelled(encodeJSON(color.value));
}

Color::RGB decodePayload(const JSONValue& json, std::type_identity<Color::RGB>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
Color::Theme decodePayload(const JSONValue& json, std::type_identity<Color::Theme>) {
    return {decodeMember<CanonicalText>(json, "_0")};
}
Color::Value decodePayload(const JSONValue& json, std::type_identity<Color::Value>) {
    return {decodeMember<ColorValue>(json, "_0")};
}

JSONValue encodeJSON(const ColorTransform& transform) {
    JSONValue json{{"name", encodeJSON(transform.name)}};
    encodeOptionalMember(json, "value", transform.value);
    json["namespace"] = encodeJSON(transform.namespaceURI);
    return json;
}

JSONValue encodeJSON(const ColorBase& base) {
    return encodeCases(base.payload);
}

JSONValue encodeJSON(const ColorValue& value) {
    return JSONValue{{"base", encodeJSON(value.base)}, {"transforms", encodeJSON(value.transforms)}};
}

JSONValue encodeJSON(const Color& color) {
    return encodeCases(color.payload);
}

template <>
ColorTransform decodeJSON<ColorTransform>(const JSONValue& json) {
    return ColorTransform{
        .name = decodeMember<CanonicalText>(json, "name"),
        .value = decodeOptionalMember<CanonicalText>(json, "value"),
        .namespaceURI = decodeMember<CanonicalText>(json, "namespace"),
    };
}

template <>
ColorBase decodeJSON<ColorBase>(const JSONValue& json) {
    return {decodeCases<decltype(ColorBase::payload)>(json)};
}

template <>
ColorValue decodeJSON<ColorValue>(const JSONValue& json) {
    return ColorValue{
        .base = decodeMember<ColorBase>(json, "base"),
        .transforms = decodeMember<std::vector<ColorTransform>>(json, "transforms"),
    };
}

template <>
Color decodeJSON<Color>(const JSONValue& json) {
    return {decodeCases<decltype(Color::payload)>(json)};
}

}  // namespace SlideCore
