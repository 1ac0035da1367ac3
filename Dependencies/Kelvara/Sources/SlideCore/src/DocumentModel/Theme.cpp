// The summary theme with its defaults, theme parts, document properties and
// package inventory rows.
#include "SlideCore/Metadata.hpp"
#include "SlideCore/PackagePart.hpp"
#include "SlideCore/Theme.hpp"
#include "SlideCore/ThemePart.hpp"

#include "ModelCoding.hpp"

namespace SlideCore {

using Platform::Field;

ThemeHexColors Theme::defaultColors() {
    return {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "172B4D"},     {"lt2", "F4F6F8"},
        {"accent1", "2364AA"}, {"accent2", "24A19C"}, {"accent3", "E8AA42"}, {"accent4", "7952B3"},
        {"accent5", "D65A5A"}, {"accent6", "748DA6"}, {"hlink", "0563C1"},   {"folHlink", "954F72"},
    };
}

Theme Theme::defaultTheme() {
    return Theme{
        .name = "Kelvara",
        .titleFont = Font{.family = CanonicalText("Aptos Display"), .eastAsianFamily = CanonicalText("Yu Gothic")},
        .bodyFont = Font{.family = CanonicalText("Aptos"), .eastAsianFamily = CanonicalText("Yu Gothic")},
        .colors = defaultColors(),
    };
}

JSONValue encodeJSON(const Theme& theme) {
    JSONValue json = JSONValue::object();
    json["name"] = encodeJSON(theme.name);
    json["titleFont"] = encodeJSON(theme.titleFont);
    json["bodyFont"] = encodeJSON(theme.bodyFont);
    json["colors"] = encodeTextMap(theme.colors);
    return json;
}

template <>
Theme decodeJSON<Theme>(const JSONValue& json) {
    return Theme{
        .name = decodeMember<CanonicalText>(json, "name"),
        .titleFont = decodeMember<Font>(json, "titleFont"),
        .bodyFont = decodeMember<Font>(json, "bodyFont"),
        .colors = decodeTextMapMember<CanonicalText>(json, "colors"),
    };
}

JSONValue encodeJSON(const ThemePart& part) {
    JSONValue json = JSONValue::object();
    json["path"] = encodeJSON(part.path);
    json["name"] = encodeJSON(part.name);
    json["titleFont"] = encodeJSON(part.titleFont);
    json["bodyFont"] = encodeJSON(part.bodyFont);
    json["colors"] = encodeTextMap(part.colors);
    encodeOptionalMember(json, "effectStyles", part.effectStyles);
    encodeOptionalMember(json, "isOverride", part.isOverride);
    return json;
}

template <>
ThemePart decodeJSON<ThemePart>(const JSONValue& json) {
    return ThemePart{
        .path = decodeMember<CanonicalText>(json, "path"),
        .name = decodeMember<CanonicalText>(json, "name"),
        .titleFont = decodeMember<Font>(json, "titleFont"),
        .bodyFont = decodeMember<Font>(json, "bodyFont"),
        .colors = decodeTextMapMember<Color>(json, "colors"),
        .effectStyles = decodeOptionalMember<std::vector<ElementEffects>>(json, "effectStyles"),
        .isOverride = decodeOptionalMember<bool>(json, "isOverride"),
    };
}

constexpr auto recordFields(std::type_identity<Metadata>) {
    return std::tuple{Field{"title", &Metadata::title}, Field{"subject", &Metadata::subject},
                      Field{"creator", &Metadata::creator}, Field{"description", &Metadata::description},
                      Field{"keywords", &Metadata::keywords}};
}

JSONValue encodeJSON(const Metadata& metadata) {
    return FieldCoding::encodeRecord(metadata);
}

template <>
Metadata decodeJSON<Metadata>(const JSONValue& json) {
    // Every member may be missing, so no member's lookup would refuse what is no object at all.
    if (!json.is_object()) throw DecodingError(std::string("expected an object, found ") + json.type_name());
    return FieldCoding::decodeRecord<Metadata>(json);
}

constexpr auto recordFields(std::type_identity<PackagePart>) {
    return std::tuple{Field{"path", &PackagePart::path}, Field{"contentType", &PackagePart::contentType},
                      Field{"compressedSize", &PackagePart::compressedSize},
                      Field{"expandedSize", &PackagePart::expandedSize}};
}

JSONValue encodeJSON(const PackagePart& part) {
    return FieldCoding::encodeRecord(part);
}

template <>
PackagePart decodeJSON<PackagePart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackagePart>(json);
}

}  // namespace SlideCore
