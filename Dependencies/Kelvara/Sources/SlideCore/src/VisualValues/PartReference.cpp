#include "SlideCore/PartReference.hpp"

namespace SlideCore {

JSONValue encodeJSON(const PartReference& reference) {
    JSONValue json{{"relationshipID", encodeJSON(reference.relationshipID)}};
    encodeOptionalMember(json, "path", reference.path);
    encodeOptionalMember(json, "externalTarget", reference.externalTarget);
    return json;
}

template <>
PartReference decodeJSON<PartReference>(const JSONValue& json) {
    return PartReference{
        .relationshipID = decodeMember<CanonicalText>(json, "relationshipID"),
        .path = decodeOptionalMember<CanonicalText>(json, "path"),
        .externalTarget = decodeOptionalMember<CanonicalText>(json, "externalTarget"),
    };
}

}  // namespace SlideCore
