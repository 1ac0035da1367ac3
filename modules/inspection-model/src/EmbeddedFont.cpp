#include "PresentationModel/EmbeddedFont.hpp"

#include <algorithm>

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {

static auto hashFields(const EmbeddedFont::Face& value) {
    return std::tie(value.style, value.partPath, value.bytes);
}
static auto hashFields(const EmbeddedFont& value) {
    return std::tie(value.typeface, value.faces);
}

std::int64_t EmbeddedFont::totalBytes() const {
    std::int64_t total = 0;
    for (const Face& face : faces) total += face.bytes;
    return total;
}

bool EmbeddedFont::hasMissingData() const {
    return std::any_of(faces.begin(), faces.end(), [](const Face& face) { return !face.partPath; });
}

JSONValue encodeJSON(EmbeddedFont::Style value) {
    return coding::encodeEnumeration(value);
}

template <>
EmbeddedFont::Style decodeJSON<EmbeddedFont::Style>(const JSONValue& json) {
    return coding::decodeEnumeration<EmbeddedFont::Style>(json);
}

JSONValue encodeJSON(const EmbeddedFont::Face& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "style", value.style);
    coding::put(json, "partPath", value.partPath);
    coding::put(json, "bytes", value.bytes);
    return json;
}

template <>
EmbeddedFont::Face decodeJSON<EmbeddedFont::Face>(const JSONValue& json) {
    return {
        coding::get<EmbeddedFont::Style>(json, "style"),
        coding::get<std::optional<CanonicalText>>(json, "partPath"),
        coding::get<std::int64_t>(json, "bytes"),
    };
}

JSONValue encodeJSON(const EmbeddedFont& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "typeface", value.typeface);
    coding::put(json, "faces", value.faces);
    return json;
}

template <>
EmbeddedFont decodeJSON<EmbeddedFont>(const JSONValue& json) {
    return {
        coding::get<Themes::FontName>(json, "typeface"),
        coding::get<std::vector<EmbeddedFont::Face>>(json, "faces"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<EmbeddedFont>::operator()(const EmbeddedFont& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<EmbeddedFont::Face>::operator()(const EmbeddedFont::Face& value) const {
    return hashOfFields(value);
}
