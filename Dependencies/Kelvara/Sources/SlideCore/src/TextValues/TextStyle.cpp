/*
 * Gives TextStyle its JSON form: one table lists font, bold, italic, underline, colour and
 * language for both directions, so a member missing from it would be lost in a round trip.
 */
#include "SlideCore/TextStyle.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<TextStyle>) {
    return std::tuple{Field{"font", &TextStyle::font},     Field{"bold", &TextStyle::bold},
                      Field{"italic", &TextStyle::italic}, Field{"underline", &TextStyle::underline},
                      Field{"color", &TextStyle::color},   Field{"language", &TextStyle::language}};
}

JSONValue encodeJSON(const TextStyle& style) {
    return FieldCoding::encodeRecord(style);
}

template <>
TextStyle decodeJSON<TextStyle>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextStyle>(json);
}

}  // namespace SlideCore
