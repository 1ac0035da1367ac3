// Clone records and the package reference inventory they carry.
#include "SlideCore/PackageGraph.hpp"
#include "SlideCore/SlideClone.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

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

JSONValue encodeJSON(const ReferenceLocation& location) {
    JSONValue json = JSONValue::object();
    json["part"] = encodeJSON(location.part);
    json["path"] = encodeJSON(location.path);
    encodeOptionalMember(json, "attribute", location.attribute);
    encodeOptionalMember(json, "slideID", location.slideID);
    encodeOptionalMember(json, "elementID", location.elementID);
    return json;
}

template <>
ReferenceLocation decodeJSON<ReferenceLocation>(const JSONValue& json) {
    return ReferenceLocation{
        .part = decodeMember<CanonicalText>(json, "part"),
        .path = decodeMember<CanonicalText>(json, "path"),
        .attribute = decodeOptionalMember<CanonicalText>(json, "attribute"),
        .slideID = decodeOptionalMember<CanonicalText>(json, "slideID"),
        .elementID = decodeOptionalMember<CanonicalText>(json, "elementID"),
    };
}

JSONValue encodeJSON(const PackageReference& reference) {
    JSONValue json = JSONValue::object();
    json["kind"] = encodeJSON(reference.kind);
    json["knowledge"] = encodeJSON(reference.knowledge);
    json["sourcePart"] = encodeJSON(reference.sourcePart);
    json["location"] = encodeJSON(reference.location);
    json["value"] = encodeJSON(reference.value);
    encodeOptionalMember(json, "relationshipType", reference.relationshipType);
    encodeOptionalMember(json, "targetPart", reference.targetPart);
    encodeOptionalMember(json, "targetElementID", reference.targetElementID);
    json["isExternal"] = encodeJSON(reference.isExternal);
    return json;
}

template <>
PackageReference decodeJSON<PackageReference>(const JSONValue& json) {
    return PackageReference{
        .kind = decodeMember<PackageReference::Kind>(json, "kind"),
        .knowledge = decodeMember<PackageReference::Knowledge>(json, "knowledge"),
        .sourcePart = decodeMember<CanonicalText>(json, "sourcePart"),
        .location = decodeMember<ReferenceLocation>(json, "location"),
        .value = decodeMember<CanonicalText>(json, "value"),
        .relationshipType = decodeOptionalMember<CanonicalText>(json, "relationshipType"),
        .targetPart = decodeOptionalMember<CanonicalText>(json, "targetPart"),
        .targetElementID = decodeOptionalMember<CanonicalText>(json, "targetElementID"),
        .isExternal = decodeMember<bool>(json, "isExternal"),
    };
}

JSONValue encodeJSON(const SourceIdentity& identity) {
    JSONValue json = JSONValue::object();
    json["slideID"] = encodeJSON(identity.slideID);
    encodeOptionalMember(json, "elementID", identity.elementID);
    json["part"] = encodeJSON(identity.part);
    encodeOptionalMember(json, "sourceID", identity.sourceID);
    return json;
}

template <>
SourceIdentity decodeJSON<SourceIdentity>(const JSONValue& json) {
    return SourceIdentity{
        .slideID = decodeMember<CanonicalText>(json, "slideID"),
        .elementID = decodeOptionalMember<CanonicalText>(json, "elementID"),
        .part = decodeMember<CanonicalText>(json, "part"),
        .sourceID = decodeOptionalMember<CanonicalText>(json, "sourceID"),
    };
}

JSONValue encodeJSON(const PackageGraph& graph) {
    JSONValue json = JSONValue::object();
    json["parts"] = encodeJSON(graph.parts);
    json["identities"] = encodeJSON(graph.identities);
    json["references"] = encodeJSON(graph.references);
    json["unresolvedScopes"] = encodeJSON(graph.unresolvedScopes);
    json["uninspectedParts"] = encodeJSON(graph.uninspectedParts);
    return json;
}

template <>
PackageGraph decodeJSON<PackageGraph>(const JSONValue& json) {
    return PackageGraph{
        .parts = decodeMember<std::vector<PackagePart>>(json, "parts"),
        .identities = decodeMember<std::vector<SourceIdentity>>(json, "identities"),
        .references = decodeMember<std::vector<PackageReference>>(json, "references"),
        .unresolvedScopes = decodeMember<std::vector<ReferenceLocation>>(json, "unresolvedScopes"),
        .uninspectedParts = decodeMember<std::vector<CanonicalText>>(json, "uninspectedParts"),
    };
}

JSONValue encodeJSON(const CloneSlideLink& link) {
    JSONValue json = JSONValue::object();
    json["part"] = encodeJSON(link.part);
    json["relationshipID"] = encodeJSON(link.relationshipID);
    json["slideID"] = encodeJSON(link.slideID);
    json["fragment"] = encodeJSON(link.fragment);
    return json;
}

template <>
CloneSlideLink decodeJSON<CloneSlideLink>(const JSONValue& json) {
    return CloneSlideLink{
        .part = decodeMember<CanonicalText>(json, "part"),
        .relationshipID = decodeMember<CanonicalText>(json, "relationshipID"),
        .slideID = decodeMember<CanonicalText>(json, "slideID"),
        .fragment = decodeMember<CanonicalText>(json, "fragment"),
    };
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
