#include "PresentationModel/PresentationInventory.hpp"

#include <Platform/Text.hpp>

#include "CodingSupport.hpp"
#include "Hashing.hpp"

namespace PresentationModel {
namespace {

/// A window of the text wide enough to hold the preview in all but odd cases
/// (very long clusters), so a huge run is not walked to its end.
constexpr std::size_t previewWindowBytes = 4096;

std::string_view leadingWindow(std::string_view text) {
    if (text.size() <= previewWindowBytes) return text;
    std::size_t end = previewWindowBytes;
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

static auto hashFields(const FontOccurrence& value) {
    return std::tie(value.reference, value.resolvedFont, value.script, value.site, value.location, value.object,
                    value.textRole, value.previewText);
}
static auto hashFields(const LanguageOccurrence& value) {
    return std::tie(value.tag, value.property, value.site, value.location, value.object, value.textRole,
                    value.previewText);
}
static auto hashFields(const ColorOccurrence& value) {
    return std::tie(value.color, value.site, value.location, value.object, value.textRole, value.previewText);
}
static auto hashFields(const PresentationInventory& value) {
    return std::tie(value.fonts, value.languages, value.colors, value.partCounts);
}

std::optional<CanonicalText> makePreviewText(std::string_view runText) {
    if (runText.empty()) return std::nullopt;
    const std::string_view window = leadingWindow(runText);
    // Within the window, the first 80 cluster boundaries are those of the whole
    // text as long as a further cluster starts inside the window.
    if (window.size() < runText.size() && Platform::graphemeCount(window) > previewTextLength) {
        return CanonicalText(Platform::graphemePrefix(window, previewTextLength));
    }
    return CanonicalText(Platform::graphemePrefix(runText, previewTextLength));
}

JSONValue encodeJSON(const FontOccurrence& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "reference", value.reference);
    coding::put(json, "resolvedFont", value.resolvedFont);
    coding::put(json, "script", value.script);
    coding::put(json, "site", value.site);
    coding::put(json, "location", value.location);
    coding::put(json, "object", value.object);
    coding::put(json, "textRole", value.textRole);
    coding::put(json, "previewText", value.previewText);
    return json;
}

template <>
FontOccurrence decodeJSON<FontOccurrence>(const JSONValue& json) {
    return {
        coding::get<Themes::FontReference>(json, "reference"),
        coding::get<std::optional<Themes::FontName>>(json, "resolvedFont"),
        coding::get<Themes::FontScript>(json, "script"),
        coding::get<RunPropertySite>(json, "site"),
        coding::get<PresentationLocation>(json, "location"),
        coding::get<std::optional<ObjectContext>>(json, "object"),
        coding::get<std::optional<TextRole>>(json, "textRole"),
        coding::get<std::optional<CanonicalText>>(json, "previewText"),
    };
}

JSONValue encodeJSON(const LanguageOccurrence& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "tag", value.tag);
    coding::put(json, "property", value.property);
    coding::put(json, "site", value.site);
    coding::put(json, "location", value.location);
    coding::put(json, "object", value.object);
    coding::put(json, "textRole", value.textRole);
    coding::put(json, "previewText", value.previewText);
    return json;
}

template <>
LanguageOccurrence decodeJSON<LanguageOccurrence>(const JSONValue& json) {
    return {
        coding::get<Themes::LanguageTag>(json, "tag"),
        coding::get<LanguageProperty>(json, "property"),
        coding::get<RunPropertySite>(json, "site"),
        coding::get<PresentationLocation>(json, "location"),
        coding::get<std::optional<ObjectContext>>(json, "object"),
        coding::get<std::optional<TextRole>>(json, "textRole"),
        coding::get<std::optional<CanonicalText>>(json, "previewText"),
    };
}

JSONValue encodeJSON(const ColorOccurrence& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "color", value.color);
    coding::put(json, "site", value.site);
    coding::put(json, "location", value.location);
    coding::put(json, "object", value.object);
    coding::put(json, "textRole", value.textRole);
    coding::put(json, "previewText", value.previewText);
    return json;
}

template <>
ColorOccurrence decodeJSON<ColorOccurrence>(const JSONValue& json) {
    return {
        coding::get<ColorReference>(json, "color"),
        coding::get<RunPropertySite>(json, "site"),
        coding::get<PresentationLocation>(json, "location"),
        coding::get<std::optional<ObjectContext>>(json, "object"),
        coding::get<std::optional<TextRole>>(json, "textRole"),
        coding::get<std::optional<CanonicalText>>(json, "previewText"),
    };
}

JSONValue encodeJSON(const PresentationInventory& value) {
    JSONValue json = JSONValue::object();
    coding::put(json, "fonts", value.fonts);
    coding::put(json, "languages", value.languages);
    coding::put(json, "colors", value.colors);
    coding::put(json, "partCounts", value.partCounts);
    return json;
}

template <>
PresentationInventory decodeJSON<PresentationInventory>(const JSONValue& json) {
    return {
        coding::get<std::vector<FontOccurrence>>(json, "fonts"),
        coding::get<std::vector<LanguageOccurrence>>(json, "languages"),
        coding::get<std::vector<ColorOccurrence>>(json, "colors"),
        coding::get<std::map<PresentationPartKind, std::int64_t>>(json, "partCounts"),
    };
}

}  // namespace PresentationModel

using namespace PresentationModel;

std::size_t std::hash<FontOccurrence>::operator()(const FontOccurrence& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<LanguageOccurrence>::operator()(const LanguageOccurrence& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<ColorOccurrence>::operator()(const ColorOccurrence& value) const {
    return hashOfFields(value);
}
std::size_t std::hash<PresentationInventory>::operator()(const PresentationInventory& value) const {
    return hashOfFields(value);
}
