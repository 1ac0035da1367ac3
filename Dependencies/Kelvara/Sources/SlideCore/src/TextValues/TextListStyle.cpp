/*
 * Maps a list style to and from JSON: a default style and a collection of levels, where a level
 * pairs a paragraph style with a text style.
 */
#include "SlideCore/TextListStyle.hpp"

namespace SlideCore {

using Platform::CodedField;
using Platform::Field;

constexpr auto recordFields(std::type_identity<TextStyleLevel>) {
    return std::tuple{Field{"paragraph", &TextStyleLevel::paragraph}, Field{"text", &TextStyleLevel::text}};
}

JSONValue encodeJSON(const TextStyleLevel& level) {
    return FieldCoding::encodeRecord(level);
}

constexpr auto recordFields(std::type_identity<TextListStyle>) {
    // The levels go through a KeyedObject coding with its own contents and key name, where
    // defaultStyle is a plain Field.
    return std::tuple{
        Field{"defaultStyle", &TextListStyle::defaultStyle},
        CodedField{"levels", &TextListStyle::levels, KeyedObject{.contents = "levels", .keyName = "level"}}};
}

JSONValue encodeJSON(const TextListStyle& style) {
    return FieldCoding::encodeRecord(style);
}

template <>
TextStyleLevel decodeJSON<TextStyleLevel>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextStyleLevel>(json);
}

template <>
TextListStyle decodeJSON<TextListStyle>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextListStyle>(json);
}

}  // namespace SlideCore
