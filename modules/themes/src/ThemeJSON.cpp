#include <Themes/ThemeJSON.hpp>

#include <array>
#include <string>

namespace Themes {

namespace JSON = Platform::JSON;
using JSON::DecodingError;

namespace {

template <class Wrapper>
Wrapper decodeText(const JSONValue& json) {
    return Wrapper(JSON::decodeString(json));
}

void encodeOptional(JSONValue& object, std::string_view name, const std::optional<FontName>& face) {
    if (face) object[std::string(name)] = face->rawValue;
}

std::optional<FontName> decodeOptionalFace(const JSONValue& object, std::string_view name) {
    const JSONValue* member = JSON::optionalMember(object, name);
    if (!member) return std::nullopt;
    return decodeText<FontName>(*member);
}

std::optional<std::string> decodeOptionalString(const JSONValue& object, std::string_view name) {
    const JSONValue* member = JSON::optionalMember(object, name);
    if (!member) return std::nullopt;
    return JSON::decodeString(*member);
}

/// The payload object of a tagged value's case member.
const JSONValue& casePayload(const JSONValue* payload, std::string_view typeName) {
    if (!payload->is_object()) throw DecodingError("expected an object as the payload of " + std::string(typeName));
    return *payload;
}

/// A case of an enumeration without payloads, encoded as {"case": {}}.
template <class Enum, std::size_t count>
Enum decodeBareCase(const JSONValue& json, const std::array<Enum, count>& cases, std::string_view typeName) {
    std::array<std::string_view, count> names;
    for (std::size_t i = 0; i < count; ++i) names[i] = toString(cases[i]);
    auto [name, payload] = JSON::decodeCase(json, names);
    casePayload(payload, typeName);
    for (Enum value : cases) {
        if (toString(value) == name) return value;
    }
    throw DecodingError("unknown case of " + std::string(typeName));
}

}  // namespace

JSONValue encodeJSON(const FontName& value) {
    return value.rawValue;
}
JSONValue encodeJSON(const ScriptTag& value) {
    return value.rawValue;
}
JSONValue encodeJSON(const LanguageTag& value) {
    return value.rawValue;
}
JSONValue encodeJSON(const ThemeID& value) {
    return value.rawValue;
}
JSONValue encodeJSON(const SystemThemeColor& value) {
    return value.rawValue;
}

template <>
FontName decodeJSON<FontName>(const JSONValue& json) {
    return decodeText<FontName>(json);
}
template <>
ScriptTag decodeJSON<ScriptTag>(const JSONValue& json) {
    return decodeText<ScriptTag>(json);
}
template <>
LanguageTag decodeJSON<LanguageTag>(const JSONValue& json) {
    return decodeText<LanguageTag>(json);
}
template <>
ThemeID decodeJSON<ThemeID>(const JSONValue& json) {
    return decodeText<ThemeID>(json);
}
template <>
SystemThemeColor decodeJSON<SystemThemeColor>(const JSONValue& json) {
    return decodeText<SystemThemeColor>(json);
}

// ---- Colors ----

JSONValue encodeJSON(const SRGBColor& value) {
    return {{"red", value.red}, {"green", value.green}, {"blue", value.blue}};
}

template <>
SRGBColor decodeJSON<SRGBColor>(const JSONValue& json) {
    return {JSON::decodeUInt8(JSON::member(json, "red")), JSON::decodeUInt8(JSON::member(json, "green")),
            JSON::decodeUInt8(JSON::member(json, "blue"))};
}

JSONValue encodeJSON(ThemeColorSlot value) {
    return std::string(toString(value));
}

template <>
ThemeColorSlot decodeJSON<ThemeColorSlot>(const JSONValue& json) {
    const std::string text = JSON::decodeString(json);
    if (auto slot = fromString<ThemeColorSlot>(text)) return *slot;
    throw DecodingError("unknown ThemeColorSlot \"" + text + "\"");
}

JSONValue encodeJSON(const ThemeColor& value) {
    if (const auto* rgb = value.rgbValue()) return JSON::encodeCase("rgb", {{"_0", encodeJSON(*rgb)}});
    const auto& system = *value.systemValue();
    JSONValue payload = {{"_0", encodeJSON(system.name)}};
    if (system.fallback) payload["fallback"] = encodeJSON(*system.fallback);
    return JSON::encodeCase("system", std::move(payload));
}

template <>
ThemeColor decodeJSON<ThemeColor>(const JSONValue& json) {
    static constexpr std::array<std::string_view, 2> cases = {"rgb", "system"};
    auto [name, member] = JSON::decodeCase(json, cases);
    const JSONValue& payload = casePayload(member, "ThemeColor");
    if (name == "rgb") return ThemeColor::rgb(decodeJSON<SRGBColor>(JSON::member(payload, "_0")));
    std::optional<SRGBColor> fallback;
    if (const JSONValue* fallbackJSON = JSON::optionalMember(payload, "fallback")) {
        fallback = decodeJSON<SRGBColor>(*fallbackJSON);
    }
    return ThemeColor::system(decodeJSON<SystemThemeColor>(JSON::member(payload, "_0")), fallback);
}

JSONValue encodeJSON(const ThemeColorScheme& value) {
    return {{"id", encodeJSON(value.id())},
            {"name", value.name()},
            {"colors", JSON::encodePairs(
                           value.colors(), [](ThemeColorSlot slot) { return encodeJSON(slot); },
                           [](const ThemeColor& color) { return encodeJSON(color); })}};
}

template <>
ThemeColorScheme decodeJSON<ThemeColorScheme>(const JSONValue& json) {
    ThemeID id = decodeJSON<ThemeID>(JSON::member(json, "id"));
    std::string name = JSON::decodeString(JSON::member(json, "name"));
    auto colors = JSON::decodePairs<ThemeColorScheme::Colors>(
        JSON::member(json, "colors"), [](const JSONValue& key) { return decodeJSON<ThemeColorSlot>(key); },
        [](const JSONValue& color) { return decodeJSON<ThemeColor>(color); });
    auto scheme = ThemeColorScheme::make(std::move(id), std::move(name), std::move(colors));
    if (!scheme) throw DecodingError(std::string(incompleteColorSchemeMessage));
    return *std::move(scheme);
}

// ---- Fonts ----

JSONValue encodeJSON(ThemeFontRole value) {
    return JSON::encodeCase(toString(value));
}

template <>
ThemeFontRole decodeJSON<ThemeFontRole>(const JSONValue& json) {
    return decodeBareCase(json, allThemeFontRoles, "ThemeFontRole");
}

JSONValue encodeJSON(FontScript value) {
    return JSON::encodeCase(toString(value));
}

template <>
FontScript decodeJSON<FontScript>(const JSONValue& json) {
    return decodeBareCase(json, Platform::allCases<FontScript>(), "FontScript");
}

JSONValue encodeJSON(const FontReference& value) {
    if (const auto* name = value.namedValue()) return JSON::encodeCase("named", {{"_0", encodeJSON(*name)}});
    const auto& theme = *value.themeValue();
    return JSON::encodeCase("theme", {{"role", encodeJSON(theme.role)}, {"script", encodeJSON(theme.script)}});
}

template <>
FontReference decodeJSON<FontReference>(const JSONValue& json) {
    static constexpr std::array<std::string_view, 2> cases = {"named", "theme"};
    auto [name, member] = JSON::decodeCase(json, cases);
    const JSONValue& payload = casePayload(member, "FontReference");
    if (name == "named") return FontReference::named(decodeJSON<FontName>(JSON::member(payload, "_0")));
    return FontReference::theme(decodeJSON<ThemeFontRole>(JSON::member(payload, "role")),
                                decodeJSON<FontScript>(JSON::member(payload, "script")));
}

JSONValue encodeJSON(const ThemeFontSet& value) {
    JSONValue object = JSONValue::object();
    encodeOptional(object, "latin", value.latin);
    encodeOptional(object, "eastAsian", value.eastAsian);
    encodeOptional(object, "complexScript", value.complexScript);
    object["supplemental"] = JSON::encodePairs(
        value.supplemental, [](const ScriptTag& tag) { return encodeJSON(tag); },
        [](const FontName& face) { return encodeJSON(face); });
    return object;
}

template <>
ThemeFontSet decodeJSON<ThemeFontSet>(const JSONValue& json) {
    ThemeFontSet set;
    set.latin = decodeOptionalFace(json, "latin");
    set.eastAsian = decodeOptionalFace(json, "eastAsian");
    set.complexScript = decodeOptionalFace(json, "complexScript");
    set.supplemental = JSON::decodePairs<std::map<ScriptTag, FontName>>(
        JSON::member(json, "supplemental"), [](const JSONValue& tag) { return decodeJSON<ScriptTag>(tag); },
        [](const JSONValue& face) { return decodeJSON<FontName>(face); });
    return set;
}

JSONValue encodeJSON(const ThemeFontScheme& value) {
    return {{"id", encodeJSON(value.id)},
            {"name", value.name},
            {"major", encodeJSON(value.major)},
            {"minor", encodeJSON(value.minor)}};
}

template <>
ThemeFontScheme decodeJSON<ThemeFontScheme>(const JSONValue& json) {
    ThemeFontScheme scheme;
    scheme.id = decodeJSON<ThemeID>(JSON::member(json, "id"));
    scheme.name = JSON::decodeString(JSON::member(json, "name"));
    scheme.major = decodeJSON<ThemeFontSet>(JSON::member(json, "major"));
    scheme.minor = decodeJSON<ThemeFontSet>(JSON::member(json, "minor"));
    return scheme;
}

// ---- Designs ----

JSONValue encodeJSON(const ThemeDesign& value) {
    JSONValue object = {{"id", encodeJSON(value.id)},
                        {"name", value.name},
                        {"fonts", encodeJSON(value.fonts)},
                        {"colors", encodeJSON(value.colors)}};
    if (value.fontsSourceName) object["fontsSourceName"] = *value.fontsSourceName;
    if (value.colorsSourceName) object["colorsSourceName"] = *value.colorsSourceName;
    return object;
}

template <>
ThemeDesign decodeJSON<ThemeDesign>(const JSONValue& json) {
    ThemeID id = decodeJSON<ThemeID>(JSON::member(json, "id"));
    std::string name = JSON::decodeString(JSON::member(json, "name"));
    ThemeFontScheme fonts = decodeJSON<ThemeFontScheme>(JSON::member(json, "fonts"));
    ThemeColorScheme colors = decodeJSON<ThemeColorScheme>(JSON::member(json, "colors"));
    return ThemeDesign{std::move(id),
                       std::move(name),
                       std::move(fonts),
                       std::move(colors),
                       decodeOptionalString(json, "fontsSourceName"),
                       decodeOptionalString(json, "colorsSourceName")};
}

}  // namespace Themes
