// JSON forms of what the model keeps without interpreting: media references,
// comments and native features.
#include "SlideCore/MediaReference.hpp"
#include "SlideCore/NativeFeatureDescriptor.hpp"
#include "SlideCore/SlideComment.hpp"

namespace SlideCore {

using Platform::Field;

// The reference and its content type are stored together with rawXML, so the markup goes through
// JSON as a field of its own and is not rebuilt from the others.
constexpr auto recordFields(std::type_identity<MediaReference>) {
    return std::tuple{Field{"kind", &MediaReference::kind}, Field{"reference", &MediaReference::reference},
                      Field{"contentType", &MediaReference::contentType}, Field{"rawXML", &MediaReference::rawXML}};
}

JSONValue encodeJSON(const MediaReference& media) {
    return FieldCoding::encodeRecord(media);
}

template <>
MediaReference decodeJSON<MediaReference>(const JSONValue& json) {
    return FieldCoding::decodeRecord<MediaReference>(json);
}

// The author's name and initials are stored in each comment next to authorID, so a decoded comment
// can be shown without looking up the author elsewhere. The position is kept as two plain keys, x
// and y.
constexpr auto recordFields(std::type_identity<SlideComment>) {
    return std::tuple{Field{"id", &SlideComment::id},
                      Field{"authorID", &SlideComment::authorID},
                      Field{"authorName", &SlideComment::authorName},
                      Field{"authorInitials", &SlideComment::authorInitials},
                      Field{"dateTime", &SlideComment::dateTime},
                      Field{"x", &SlideComment::x},
                      Field{"y", &SlideComment::y},
                      Field{"text", &SlideComment::text},
                      Field{"part", &SlideComment::part},
                      Field{"rawXML", &SlideComment::rawXML}};
}

JSONValue encodeJSON(const SlideComment& comment) {
    return FieldCoding::encodeRecord(comment);
}

template <>
SlideComment decodeJSON<SlideComment>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideComment>(json);
}

// The key "namespace" maps to namespaceURI because the word is reserved in C++ and cannot name a
// member. Apart from this one, the keys here match their members.
constexpr auto recordFields(std::type_identity<NativeFeatureDescriptor>) {
    return std::tuple{Field{"part", &NativeFeatureDescriptor::part}, Field{"name", &NativeFeatureDescriptor::name},
                      Field{"namespace", &NativeFeatureDescriptor::namespaceURI},
                      Field{"xml", &NativeFeatureDescriptor::xml},
                      Field{"references", &NativeFeatureDescriptor::references}};
}

JSONValue encodeJSON(const NativeFeatureDescriptor& descriptor) {
    return FieldCoding::encodeRecord(descriptor);
}

// Chosen by the type named in the call, since the JSON argument is the same for each decoder.
template <>
NativeFeatureDescriptor decodeJSON<NativeFeatureDescriptor>(const JSONValue& json) {
    return FieldCoding::decodeRecord<NativeFeatureDescriptor>(json);
}

}  // namespace SlideCore
