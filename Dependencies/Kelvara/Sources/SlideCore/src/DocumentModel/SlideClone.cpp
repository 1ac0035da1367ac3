// Clone records and the package reference inventory they carry.
#include "SlideCore/PackageGraph.hpp"
#include "SlideCore/SlideClone.hpp"

namespace SlideCore {

using Platform::CodedField;
using Platform::Field;

// Builds a reference whose sourcePart is always filled in: when the caller names none, the part in
// the location is used. A location in part "a.xml" with no sourcePart therefore gives sourcePart
// "a.xml", while an explicit one wins over the location.
PackageReference PackageReference::make(Kind kind, Knowledge knowledge, ReferenceLocation location, CanonicalText value,
                                        std::optional<CanonicalText> sourcePart,
                                        std::optional<CanonicalText> relationshipType,
                                        std::optional<CanonicalText> targetPart,
                                        std::optional<CanonicalText> targetElementID, bool isExternal) {
    // Worked out before the record is built, because location is moved into it. The location's
    // part is copied, not moved, since the stored location must keep it too.
    CanonicalText owner = sourcePart ? std::move(*sourcePart) : location.part;
    return PackageReference{
        .kind = kind,
        .knowledge = knowledge,
        .sourcePart = std::move(owner),
        .location = std::move(location),
        .value = std::move(value),
        .relationshipType = std::move(relationshipType),
        .targetPart = std::move(targetPart),
        .targetElementID = std::move(targetElementID),
        .isExternal = isExternal,
    };
}

// These five names make up the object stored under "location" in each PackageReference, so a
// change here also changes the JSON of every reference.
constexpr auto recordFields(std::type_identity<ReferenceLocation>) {
    return std::tuple{Field{"part", &ReferenceLocation::part}, Field{"path", &ReferenceLocation::path},
                      Field{"attribute", &ReferenceLocation::attribute}, Field{"slideID", &ReferenceLocation::slideID},
                      Field{"elementID", &ReferenceLocation::elementID}};
}

JSONValue encodeJSON(const ReferenceLocation& location) {
    return FieldCoding::encodeRecord(location);
}

// Decoding is picked by the result type, which overloading cannot do, so each type specializes the
// decodeJSON template. Encoding is picked by its argument and needs only a plain overload.
template <>
ReferenceLocation decodeJSON<ReferenceLocation>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ReferenceLocation>(json);
}

// Both sourcePart and location are listed, so the owner is stored in its own right even when it
// equals the location's part. The fallback in PackageReference::make is no part of this table; it
// applies only to references built through that function.
constexpr auto recordFields(std::type_identity<PackageReference>) {
    return std::tuple{Field{"kind", &PackageReference::kind},
                      Field{"knowledge", &PackageReference::knowledge},
                      Field{"sourcePart", &PackageReference::sourcePart},
                      Field{"location", &PackageReference::location},
                      Field{"value", &PackageReference::value},
                      Field{"relationshipType", &PackageReference::relationshipType},
                      Field{"targetPart", &PackageReference::targetPart},
                      Field{"targetElementID", &PackageReference::targetElementID},
                      Field{"isExternal", &PackageReference::isExternal}};
}

// The nested location is written through its own encodeJSON overload, not flattened into the
// reference.
JSONValue encodeJSON(const PackageReference& reference) {
    return FieldCoding::encodeRecord(reference);
}

template <>
PackageReference decodeJSON<PackageReference>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackageReference>(json);
}

// Ties a slide and element ID of the model to a part and an ID in the source. All four are coded
// as separate members, with none worked out from another.
constexpr auto recordFields(std::type_identity<SourceIdentity>) {
    return std::tuple{Field{"slideID", &SourceIdentity::slideID}, Field{"elementID", &SourceIdentity::elementID},
                      Field{"part", &SourceIdentity::part}, Field{"sourceID", &SourceIdentity::sourceID}};
}

JSONValue encodeJSON(const SourceIdentity& identity) {
    return FieldCoding::encodeRecord(identity);
}

template <>
SourceIdentity decodeJSON<SourceIdentity>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SourceIdentity>(json);
}

// The graph is stored as five separate lists. What could not be resolved or inspected is written
// beside the references, so a reader of the JSON can tell an incomplete inventory from a complete
// one.
constexpr auto recordFields(std::type_identity<PackageGraph>) {
    return std::tuple{Field{"parts", &PackageGraph::parts}, Field{"identities", &PackageGraph::identities},
                      Field{"references", &PackageGraph::references},
                      Field{"unresolvedScopes", &PackageGraph::unresolvedScopes},
                      Field{"uninspectedParts", &PackageGraph::uninspectedParts}};
}

JSONValue encodeJSON(const PackageGraph& graph) {
    return FieldCoding::encodeRecord(graph);
}

// Nothing is cross-checked after decoding: a reference may name a part that the decoded parts do
// not include.
template <>
PackageGraph decodeJSON<PackageGraph>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackageGraph>(json);
}

// A link is stored by the part and relationship ID that hold it as well as by the slide it leads
// to, so the coding does not need the graph to find either end.
constexpr auto recordFields(std::type_identity<CloneSlideLink>) {
    return std::tuple{Field{"part", &CloneSlideLink::part}, Field{"relationshipID", &CloneSlideLink::relationshipID},
                      Field{"slideID", &CloneSlideLink::slideID}, Field{"fragment", &CloneSlideLink::fragment}};
}

JSONValue encodeJSON(const CloneSlideLink& link) {
    return FieldCoding::encodeRecord(link);
}

template <>
CloneSlideLink decodeJSON<CloneSlideLink>(const JSONValue& json) {
    return FieldCoding::decodeRecord<CloneSlideLink>(json);
}

// Only parts names a coding of its own, KeyedObject; the others use the coding of their member's
// type. Its values are byte buffers that may be null, and an asset lookup treats such an entry as
// an empty part, not a missing one. Dropping an entry on either side would send that lookup on to
// the source package.
constexpr auto recordFields(std::type_identity<SlideClone>) {
    return std::tuple{Field{"baseline", &SlideClone::baseline},
                      Field{"slidePath", &SlideClone::slidePath},
                      Field{"notesPath", &SlideClone::notesPath},
                      Field{"notesOmitted", &SlideClone::notesOmitted},
                      CodedField{"parts", &SlideClone::parts, KeyedObject{.contents = "parts"}},
                      Field{"contentTypes", &SlideClone::contentTypes},
                      Field{"links", &SlideClone::links},
                      Field{"graph", &SlideClone::graph},
                      Field{"origins", &SlideClone::origins}};
}

JSONValue encodeJSON(const SlideClone& clone) {
    return FieldCoding::encodeRecord(clone);
}

// Decoding only fills in the record. It does not look at the presentation, so a clone's paths are
// not matched against any package here.
template <>
SlideClone decodeJSON<SlideClone>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideClone>(json);
}

}  // namespace SlideCore
