// JSON forms of what the model keeps without interpreting: media references,
// comments and native features.
#include "SlideCore/MediaReference.hpp"
#include "SlideCore/NativeFeatureDescriptor.hpp"
#include "SlideCore/SlideComment.hpp"

namespace SlideCore {

JSONValue encodeJSON(const MediaReference& media) {
    JSONValue json = JSONValue::object();
    json["kind"] = encodeJSON(media.kind);
    json["reference"] = encodeJSON(media.reference);
    encodeOptionalMember(json, "contentType", media.contentType);
    json["rawXML"] = encodeJSON(media.rawXML);
    return json;
}

template <>
MediaReference decodeJSON<MediaReference>(const JSONValue& json) {
    return MediaReference{
        .kind = decodeMember<MediaReference::Kind>(json, "kind"),
        .reference = decodeMember<PartReference>(json, "reference"),
        .contentType = decodeOptionalMember<CanonicalText>(json, "contentType"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const SlideComment& comment) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "id", comment.id);
    encodeOptionalMember(json, "authorID", comment.authorID);
    encodeOptionalMember(json, "authorName", comment.authorName);
    encodeOptionalMember(json, "authorInitials", comment.authorInitials);
    encodeOptionalMember(json, "dateTime", comment.dateTime);
    encodeOptionalMember(json, "x", comment.x);
    encodeOptionalMember(json, "y", comment.y);
    json["text"] = encodeJSON(comment.text);
    json["part"] = encodeJSON(comment.part);
    json["rawXML"] = encodeJSON(comment.rawXML);
    return json;
}

template <>
SlideComment decodeJSON<SlideComment>(const JSONValue& json) {
    return SlideComment{
        .id = decodeOptionalMember<CanonicalText>(json, "id"),
        .authorID = decodeOptionalMember<CanonicalText>(json, "authorID"),
        .authorName = decodeOptionalMember<CanonicalText>(json, "authorName"),
        .authorInitials = decodeOptionalMember<CanonicalText>(json, "authorInitials"),
        .dateTime = decodeOptionalMember<CanonicalText>(json, "dateTime"),
        .x = decodeOptionalMember<double>(json, "x"),
        .y = decodeOptionalMember<double>(json, "y"),
        .text = decodeMember<CanonicalText>(json, "text"),
        .part = decodeMember<CanonicalText>(json, "part"),
        .rawXML = decodeMember<CanonicalText>(json, "rawXML"),
    };
}

JSONValue encodeJSON(const NativeFeatureDescriptor& descriptor) {
    JSONValue json = JSONValue::object();
    json["part"] = encodeJSON(descriptor.part);
    json["name"] = encodeJSON(descriptor.name);
    json["namespace"] = encodeJSON(descriptor.namespaceURI);
    json["xml"] = encodeJSON(descriptor.xml);
    json["references"] = encodeJSON(descriptor.references);
    return json;
}

template <>
NativeFeatureDescriptor decodeJSON<NativeFeatureDescriptor>(const JSONValue& json) {
    return NativeFeatureDescriptor{
        .part = decodeMember<CanonicalText>(json, "part"),
        .name = decodeMember<CanonicalText>(json, "name"),
        .namespaceURI = decodeMember<CanonicalText>(json, "namespace"),
        .xml = decodeMember<CanonicalText>(json, "xml"),
        .references = decodeMember<std::vector<PartReference>>(json, "references"),
    };
}

}  // namespace SlideCore
