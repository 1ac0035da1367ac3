/*
 * Converts WriteOptions to and from JSON, with both flags listed in one table that the encoder and
 * the decoder share, so their keys always agree.
 */
#include "SlideCore/WriteOptions.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<WriteOptions>) {
    return std::tuple{Field{"strict", &WriteOptions::strict}, Field{"compress", &WriteOptions::compress}};
}

JSONValue encodeJSON(const WriteOptions& options) {
    return FieldCoding::encodeRecord(options);
}

template <>
WriteOptions decodeJSON<WriteOptions>(const JSONValue& json) {
    return FieldCoding::decodeRecord<WriteOptions>(json);
}

}  // namespace SlideCore
