/*
 * Describes Font as a keyed record for JSON: one table pairs the keys with members, and the
 * encoder and decoder both hand the type to FieldCoding.
 */
#include "SlideCore/Font.hpp"

namespace SlideCore {

using Platform::CodedField;
using Platform::Field;

constexpr auto recordFields(std::type_identity<Font>) {
    // Only supplementalFamilies needs a KeyedObject coding; its keyName is left unset here.
    return std::tuple{
        Field{"family", &Font::family}, Field{"size", &Font::size}, Field{"eastAsianFamily", &Font::eastAsianFamily},
        Field{"complexScriptFamily", &Font::complexScriptFamily},
        CodedField{"supplementalFamilies", &Font::supplementalFamilies, KeyedObject{.contents = "typefaces"}}};
}

JSONValue encodeJSON(const Font& font) {
    return FieldCoding::encodeRecord(font);
}

template <>
Font decodeJSON<Font>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Font>(json);
}

}  // namespace SlideCore
