// Clone records and the package reference inventory they carry.
#include "SlideCore/PackageGraph.hpp"
#include "SlideCore/SlideClone.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

using Platform::Field;

PackageReference PackageReference::make(Kind kind, Knowledge knowledge, ReferenceLocation location, CanonicalText value,
                                        std::optional<CanonicalText> sourcePart,
                                        std::optional<CanonicalText> relationshipType,
                                        std::optional<CanonicalText> targetPart,
                                        std::optional<CanonicalText> targetElementID, bool isExternal) {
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

constexpr auto recordFields(std::type_identity<ReferenceLocation>) {
    return std::tuple{Field{"part", &ReferenceLocation::part}, Field{"path", &ReferenceLocation::path},
                      Field{"attribute", &ReferenceLocation::attribute}, Field{"slideID", &ReferenceLocation::slideID},
                      Field{"elementID", &ReferenceLocation::elementID}};
}

JSONValue encodeJSON(const ReferenceLocation& location) {
    return FieldCoding::encodeRecord(location);
}

template <>
ReferenceLocation decodeJSON<ReferenceLocation>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ReferenceLocation>(json);
}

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

JSONValue encodeJSON(const PackageReference& reference) {
    return FieldCoding::encodeRecord(reference);
}

template <>
PackageReference decodeJSON<PackageReference>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackageReference>(json);
}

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

constexpr auto recordFields(std::type_identity<PackageGraph>) {
    return std::tuple{Field{"parts", &PackageGraph::parts}, Field{"identities", &PackageGraph::identities},
                      Field{"references", &PackageGraph::references},
                      Field{"unresolvedScopes", &PackageGraph::unresolvedScopes},
                      Field{"uninspectedParts", &PackageGraph::uninspectedParts}};
}

JSONValue encodeJSON(const PackageGraph& graph) {
    return FieldCoding::encodeRecord(graph);
}

template <>
PackageGraph decodeJSON<PackageGraph>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackageGraph>(json);
}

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

JSONValue encodeJSON(const SlideClone& clone) {
    JSONValue parts = JSONValue::object();
    for (const auto& [path, bytes] : clone.parts) parts[path.str()] = encodeBytes(bytes);
    JSONValue json = JSONValue::object();
    json["baseline"] = encodeJSON(clone.baseline);
    json["slidePath"] = encodeJSON(clone.slidePath);
    encodeOptionalMember(json, "notesPath", clone.notesPath);
    json["notesOmitted"] = encodeJSON(clone.notesOmitted);
    json["parts"] = std::move(parts);
    json["contentTypes"] = encodeTextMap(clone.contentTypes);
    json["links"] = encodeJSON(clone.links);
    json["graph"] = encodeJSON(clone.graph);
    json["origins"] = encodeTextMap(clone.origins);
    return json;
}

template <>
SlideClone decodeJSON<SlideClone>(const JSONValue& json) {
    const JSONValue& partsJSON = Platform::JSON::member(json, "parts");
    if (!partsJSON.is_object())
        throw DecodingError(std::string("expected an object of parts, found ") + partsJSON.type_name());
    std::map<CanonicalText, SharedBytes> parts;
    for (const auto& [path, bytes] : partsJSON.items()) parts.insert_or_assign(CanonicalText(path), decodeBytes(bytes));
    return SlideClone{
        .baseline = decodeMember<Slide>(json, "baseline"),
        .slidePath = decodeMember<CanonicalText>(json, "slidePath"),
        .notesPath = decodeOptionalMember<CanonicalText>(json, "notesPath"),
        .notesOmitted = decodeMember<bool>(json, "notesOmitted"),
        .parts = std::move(parts),
        .contentTypes = decodeTextMapMember<CanonicalText>(json, "contentTypes"),
        .links = decodeMember<std::vector<CloneSlideLink>>(json, "links"),
        .graph = decodeMember<PackageGraph>(json, "graph"),
        .origins = decodeTextMapMember<CanonicalText>(json, "origins"),
    };
}

}  // namespace SlideCore
