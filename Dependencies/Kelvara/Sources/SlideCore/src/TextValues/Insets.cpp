/*
 * Gives Insets its JSON form through one table of the four sides that serves encoding and decoding
 * alike, so a side is changed in one place.
 */
#include "SlideCore/Insets.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<Insets>) {
    return std::tuple{Field{"top", &Insets::top}, Field{"left", &Insets::left}, Field{"bottom", &Insets::bottom},
                      Field{"right", &Insets::right}};
}

JSONValue encodeJSON(const Insets& insets) {
    return FieldCoding::encodeRecord(insets);
}

template <>
Insets decodeJSON<Insets>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Insets>(json);
}

}  // namespace SlideCore
