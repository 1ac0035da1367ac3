#include "PresentationModel/ExternalLink.hpp"

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

static auto hashFields(const LinkSource& value) {
    return std::tie(value.partPath, value.part, value.ordinal);
}
static auto hashFields(const ExternalLink& value) {
    return std::tie(value.source, value.relationshipID, value.target, value.kind, value.type);
}
static auto hashFields(const LinkChange& value) {
    return std::tie(value.sourcePartPath, value.relationshipID, value.newTarget);
}
static auto hashFields(const LinkEffect& value) {
    return std::tie(value.link, value.newTarget);
}

std::string ExternalLink::id() const {
    return source.partPath.str() + "#" + relationshipID.str();
}

ExternalLink::Kind ExternalLink::kindOfType(std::string_view relationshipType) {
    static constexpr std::array<std::pair<std::string_view, Kind>, 7> suffixes{{
        {"/hyperlink", Kind::hyperlink},
        {"/image", Kind::image},
        {"/oleObject", Kind::oleObject},
        {"/package", Kind::package},
        {"/video", Kind::media},
        {"/audio", Kind::media},
        {"/media", Kind::media},
    }};
    for (const auto& [suffix, result] : suffixes) {
        if (relationshipType.ends_with(suffix)) return result;
    }
    return Kind::other;
}

JSONValue encodeJSON(const LinkSource& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "partPath", value.partPath);
    coding::put(json, "part", value.part);
    coding::put(json, "ordinal", value.ordinal);
    return json;
}

template <>
LinkSource decodeJSON<LinkSource>(const JSONValue& json) {
    return {
        coding::get<CanonicalText>(json, "partPath"),
        coding::get<std::optional<PresentationPartKind>>(json, "part"),
        coding::get<std::optional<std::int64_t>>(json, "ordinal"),
    };
}

JSONValue encodeJSON(ExternalLink::Kind value) {
    return coding::encodeEnumeration(value);
}

template <>
ExternalLink::Kind decodeJSON<ExternalLink::Kind>(const JSONValue& json) {
    return coding::decodeEnumeration<ExternalLink::Kind>(json);
}

JSONValue encodeJSON(const ExternalLink& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "source", value.source);
    coding::put(json, "relationshipID", value.relationshipID);
    coding::put(json, "target", value.target);
    coding::put(json, "kind", value.kind);
    coding::put(json, "type", value.type);
    return json;
}

template <>
ExternalLink decodeJSON<ExternalLink>(const JSONValue& json) {
    return {
        coding::get<LinkSource>(json, "source"),    coding::get<CanonicalText>(json, "relationshipID"),
        coding::get<CanonicalText>(json, "target"), coding::get<ExternalLink::Kind>(json, "kind"),
        coding::get<CanonicalText>(json, "type"),
    };
}

JSONValue encodeJSON(const LinkChange& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "sourcePartPath", value.sourcePartPath);
    coding::put(json, "relationshipID", value.relationshipID);
    coding::put(json, "newTarget", value.newTarget);
    return json;
}

template <>
LinkChange decodeJSON<LinkChange>(const JSONValue& json) {
    return {
        coding::get<CanonicalText>(json, "sourcePartPath"),
        coding::get<CanonicalText>(json, "relationshipID"),
        coding::get<CanonicalText>(json, "newTarget"),
    };
}

JSONValue encodeJSON(const LinkEffect& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "link", value.link);
    coding::put(json, "newTarget", value.newTarget);
    return json;
}

template <>
LinkEffect decodeJSON<LinkEffect>(const JSONValue& json) {
    return {coding::get<ExternalLink>(json, "link"), coding::get<CanonicalText>(json, "newTarget")};
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<LinkSource>::operator()(const LinkSource& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ExternalLink>::operator()(const ExternalLink& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<LinkChange>::operator()(const LinkChange& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<LinkEffect>::operator()(const LinkEffect& value) const {
    return hashOfFields(value);
}
