/*
 * Converts a Stroke to and from JSON. Its five keys are held in a single table used for both
 * directions, so a new member needs one new entry there.
 */
#include "SlideCore/Stroke.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<Stroke>) {
    return std::tuple{Field{"color", &Stroke::color}, Field{"width", &Stroke::width}, Field{"dash", &Stroke::dash},
                      Field{"startArrow", &Stroke::startArrow}, Field{"endArrow", &Stroke::endArrow}};
}

JSONValue encodeJSON(const Stroke& stroke) {
    return FieldCoding::encodeRecord(stroke);
}

template <>
Stroke decodeJSON<Stroke>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Stroke>(json);
}

}  // namespace SlideCore
