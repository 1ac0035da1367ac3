/*
 * Defines three shared colours and the JSON mapping of the colour types, which nest: a Color is an
 * RGB text, a theme name or a ColorValue, and a ColorValue joins one ColorBase with a list of
 * transforms. Color and ColorBase are variants and use a field table per case, while ColorValue
 * and ColorTransform are keyed records. Nothing is resolved here; theme names stay names.
 */
#include "SlideCore/Color.hpp"

#include "CaseCoding.hpp"

namespace SlideCore {

// Unless Color::rgb is evaluated at compile time, these are set during static initialisation, so
// another source file's static initialisers cannot count on them being ready.
const Color Color::black = Color::rgb("000000");
const Color Color::white = Color::rgb("FFFFFF");
const Color Color::blue = Color::rgb("2364AA");

constexpr auto caseFields(std::type_identity<ColorBase::SRGB>) {
    return std::tuple{Field{"_0", &ColorBase::SRGB::hex}};
}

constexpr auto caseFields(std::type_identity<ColorBase::Scheme>) {
    return std::tuple{Field{"_0", &ColorBase::Scheme::name}};
}

constexpr auto caseFields(std::type_identity<ColorBase::System>) {
    // The fallback is coded beside the name; ColorResolver does not use it as a result.
    return std::tuple{Field{"name", &ColorBase::System::name}, Field{"fallback", &ColorBase::System::fallback}};
}

constexpr auto caseFields(std::type_identity<ColorBase::SCRGB>) {
    return std::tuple{Field{"red", &ColorBase::SCRGB::red}, Field{"green", &ColorBase::SCRGB::green},
                      Field{"blue", &ColorBase::SCRGB::blue}};
}

constexpr auto caseFields(std::type_identity<ColorBase::HSL>) {
    return std::tuple{Field{"hue", &ColorBase::HSL::hue}, Field{"saturation", &ColorBase::HSL::saturation},
                      Field{"luminance", &ColorBase::HSL::luminance}};
}

constexpr auto caseFields(std::type_identity<ColorBase::Preset>) {
    return std::tuple{Field{"_0", &ColorBase::Preset::name}};
}

constexpr auto caseFields(std::type_identity<Color::RGB>) {
    return std::tuple{Field{"_0", &Color::RGB::hex}};
}

constexpr auto caseFields(std::type_identity<Color::Theme>) {
    return std::tuple{Field{"_0", &Color::Theme::name}};
}

constexpr auto caseFields(std::type_identity<Color::Value>) {
    // Only this case leads to transforms; RGB and Theme hold bare text.
    return std::tuple{Field{"_0", &Color::Value::value}};
}

constexpr auto recordFields(std::type_identity<ColorTransform>) {
    // The last key is "namespace", a word C++ reserves, so the member has a different name.
    return std::tuple{Field{"name", &ColorTransform::name}, Field{"value", &ColorTransform::value},
                      Field{"namespace", &ColorTransform::namespaceURI}};
}

JSONValue encodeJSON(const ColorTransform& transform) {
    return FieldCoding::encodeRecord(transform);
}

JSONValue encodeJSON(const ColorBase& base) {
    return encodeCases(base.payload);
}

constexpr auto recordFields(std::type_identity<ColorValue>) {
    return std::tuple{Field{"base", &ColorValue::base}, Field{"transforms", &ColorValue::transforms}};
}

JSONValue encodeJSON(const ColorValue& value) {
    return FieldCoding::encodeRecord(value);
}

JSONValue encodeJSON(const Color& color) {
    return encodeCases(color.payload);
}

template <>
ColorTransform decodeJSON<ColorTransform>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ColorTransform>(json);
}

template <>
ColorBase decodeJSON<ColorBase>(const JSONValue& json) {
    return {decodeCases<decltype(ColorBase::payload)>(json)};
}

template <>
ColorValue decodeJSON<ColorValue>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ColorValue>(json);
}

template <>
Color decodeJSON<Color>(const JSONValue& json) {
    return {decodeCases<decltype(Color::payload)>(json)};
}

}  // namespace SlideCore
