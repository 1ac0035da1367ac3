// The summary theme with its defaults, theme parts, document properties and
// package inventory rows.
#include "SlideCore/Metadata.hpp"
#include "SlideCore/PackagePart.hpp"
#include "SlideCore/Theme.hpp"
#include "SlideCore/ThemePart.hpp"

namespace SlideCore {

using Platform::Field;

// Colours are six hex digits, red, green and blue, without a leading "#". The keys are the twelve
// colour slot names of an Office theme. Each call returns a new value, so a caller can change its
// copy without affecting later defaults.
ThemeHexColors Theme::defaultColors() {
    return {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "172B4D"},     {"lt2", "F4F6F8"},
        {"accent1", "2364AA"}, {"accent2", "24A19C"}, {"accent3", "E8AA42"}, {"accent4", "7952B3"},
        {"accent5", "D65A5A"}, {"accent6", "748DA6"}, {"hlink", "0563C1"},   {"folHlink", "954F72"},
    };
}

// Both fonts name an East Asian family beside the main one. Only the family names are set; the
// other Font members keep their defaults.
Theme Theme::defaultTheme() {
    return Theme{
        .name = "Kelvara",
        .titleFont = Font{.family = CanonicalText("Aptos Display"), .eastAsianFamily = CanonicalText("Yu Gothic")},
        .bodyFont = Font{.family = CanonicalText("Aptos"), .eastAsianFamily = CanonicalText("Yu Gothic")},
        .colors = defaultColors(),
    };
}

// Decoding goes by this table and does not merge in defaultColors, so a stored theme brings its
// own colours.
constexpr auto recordFields(std::type_identity<Theme>) {
    return std::tuple{Field{"name", &Theme::name}, Field{"titleFont", &Theme::titleFont},
                      Field{"bodyFont", &Theme::bodyFont}, Field{"colors", &Theme::colors}};
}

JSONValue encodeJSON(const Theme& theme) {
    return FieldCoding::encodeRecord(theme);
}

template <>
Theme decodeJSON<Theme>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Theme>(json);
}

// Has the four members of Theme under the same names, plus the part's path, its effect styles and
// the override flag. The two tables are separate, so a renamed key must be changed in both to keep
// them alike.
constexpr auto recordFields(std::type_identity<ThemePart>) {
    return std::tuple{Field{"path", &ThemePart::path},
                      Field{"name", &ThemePart::name},
                      Field{"titleFont", &ThemePart::titleFont},
                      Field{"bodyFont", &ThemePart::bodyFont},
                      Field{"colors", &ThemePart::colors},
                      Field{"effectStyles", &ThemePart::effectStyles},
                      Field{"isOverride", &ThemePart::isOverride}};
}

JSONValue encodeJSON(const ThemePart& part) {
    return FieldCoding::encodeRecord(part);
}

template <>
ThemePart decodeJSON<ThemePart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ThemePart>(json);
}

// These are the members that the object check in the decoder below is about.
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
    // An empty object passes the check above and is accepted as metadata with nothing given.
    return FieldCoding::decodeRecord<Metadata>(json);
}

// An inventory row describes a part by path, type and its two sizes but holds none of its bytes;
// those are fetched by path through Presentation::asset.
constexpr auto recordFields(std::type_identity<PackagePart>) {
    return std::tuple{Field{"path", &PackagePart::path}, Field{"contentType", &PackagePart::contentType},
                      Field{"compressedSize", &PackagePart::compressedSize},
                      Field{"expandedSize", &PackagePart::expandedSize}};
}

JSONValue encodeJSON(const PackagePart& part) {
    return FieldCoding::encodeRecord(part);
}

// The sizes are taken from the JSON as stored and are not compared with an archive.
template <>
PackagePart decodeJSON<PackagePart>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PackagePart>(json);
}

}  // namespace SlideCore
