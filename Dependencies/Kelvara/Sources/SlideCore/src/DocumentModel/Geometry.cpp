/*
 * Gives Size and Rect their JSON form, with one key table per type that serves both encoding and
 * decoding.
 */
#include "SlideCore/Rect.hpp"
#include "SlideCore/Size.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<Size>) {
    return std::tuple{Field{"width", &Size::width}, Field{"height", &Size::height}};
}

JSONValue encodeJSON(const Size& size) {
    return FieldCoding::encodeRecord(size);
}

template <>
Size decodeJSON<Size>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Size>(json);
}

// A rectangle is written as an origin and an extent in four flat keys, not as a nested Size, so
// the two tables can change independently.
constexpr auto recordFields(std::type_identity<Rect>) {
    return std::tuple{Field{"x", &Rect::x}, Field{"y", &Rect::y}, Field{"width", &Rect::width},
                      Field{"height", &Rect::height}};
}

JSONValue encodeJSON(const Rect& rect) {
    return FieldCoding::encodeRecord(rect);
}

template <>
Rect decodeJSON<Rect>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Rect>(json);
}

}  // namespace SlideCore
