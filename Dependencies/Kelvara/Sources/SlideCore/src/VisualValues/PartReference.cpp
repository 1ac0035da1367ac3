/*
 * Converts a PartReference to and from JSON through one table of three keys. The encoder and
 * decoder both rest on that table, so a key cannot drift between them.
 */
#include "SlideCore/PartReference.hpp"

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<PartReference>) {
    return std::tuple{Field{"relationshipID", &PartReference::relationshipID}, Field{"path", &PartReference::path},
                      Field{"externalTarget", &PartReference::externalTarget}};
}

JSONValue encodeJSON(const PartReference& reference) {
    return FieldCoding::encodeRecord(reference);
}

template <>
PartReference decodeJSON<PartReference>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PartReference>(json);
}

}  // namespace SlideCore
