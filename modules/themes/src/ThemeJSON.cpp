/*
 * Converts theme values to and from JSON through overloads of encodeJSON and specializations of
 * decodeJSON. Plain records are driven by field tables and FieldCoding, which works through
 * Dialect; Dialect hands nested values back to these same functions. Text wrappers become bare
 * strings, and values with alternatives become an object tagged with the case name. Color schemes
 * are handled by hand, because building one can fail. Input that does not fit ends in an
 * exception, not a partly filled value.
 */
#include <Themes/ThemeJSON.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Platform/FieldCoding.hpp>
#include <Platform/FieldTable.hpp>

namespace Themes {

namespace JSON = Platform::JSON;
using JSON::DecodingError;

namespace {

// Wraps the decoded string as it is; nothing here checks what the text says.
template <class Wrapper>
Wrapper decodeText(const JSONValue& json) {
    return Wrapper(JSON::decodeString(json));
}

/// The payload object of a tagged value's case member.
const JSONValue& casePayload(const JSONValue* payload, std::string_view typeName) {
    // Takes the pointer that decodeCase returns and turns it into a reference once the value is
    // known to be an object, so callers can look up members in it.
    if (!payload->is_object()) throw DecodingError("expected an object as the payload of " + std::string(typeName));
    return *payload;
}

/// A case of an enumeration without payloads, encoded as {"case": {}}.
template <class Enum, std::size_t count>
Enum decodeBareCase(const JSONValue& json, const std::array<Enum, count>& cases, std::string_view typeName) {
    std::array<std::string_view, count> names;
    // The accepted names come from toString, which the encoders use as well, so both directions
    // share one spelling.
    for (std::size_t i = 0; i < count; ++i) names[i] = toString(cases[i]);
    auto [name, payload] = JSON::decodeCase(json, names);
    casePayload(payload, typeName);
    // decodeCase returns a name, so a second pass finds the enumerator that carries it.
    for (Enum value : cases) {
        if (toString(value) == name) return value;
    }
    throw DecodingError("unknown case of " + std::string(typeName));
}

// Tells maps from other types at compile time. The specialization matches std::map with its
// default comparator; a map with another comparator would count as a plain value and need its own
// encodeJSON.
template <class T>
inline constexpr bool isMap = false;
template <class K, class V>
inline constexpr bool isMap<std::map<K, V>> = true;

/// The theme values' spelling of their records' members: texts and bytes as
/// JSON scalars, maps as arrays alternating key and value.
struct Dialect {
    using Value = JSONValue;
    // No path to the current member is kept, which is why encodeWithin below ignores the name it
    // is given.
    static constexpr bool tracksPath = false;

    template <class T>
    static JSONValue encode(const T& value) {
        // Strings and bytes have no encodeJSON overload here, so they convert straight to a JSON
        // value. The choice is made at compile time, and branches that do not fit T are not
        // instantiated.
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::uint8_t>) {
            return value;
        } else if constexpr (isMap<T>) {
            // Keys and elements go through their own encodeJSON, so a map from tags to font names
            // becomes an array like [tag, name, tag, name].
            return JSON::encodePairs(
                value, [](const auto& key) { return encodeJSON(key); },
                [](const auto& element) { return encodeJSON(element); });
        } else {
            return encodeJSON(value);
        }
    }
    template <class T>
    static T decode(const JSONValue& json) {
        // Mirrors the branches of encode. A type given special treatment in one needs it in the
        // other, or its values will not survive a round trip.
        if constexpr (std::is_same_v<T, std::string>) {
            return JSON::decodeString(json);
        } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            return JSON::decodeUInt8(json);
        } else if constexpr (isMap<T>) {
            return JSON::decodePairs<T>(
                json, [](const JSONValue& key) { return decodeJSON<typename T::key_type>(key); },
                [](const JSONValue& element) { return decodeJSON<typename T::mapped_type>(element); });
        } else {
            return decodeJSON<T>(json);
        }
    }
    template <class F>
    static JSONValue encodeWithin(std::string_view, F&& encode) {
        return encode();
    }
    // Adds no check of its own before the members are looked up.
    static void checkRecord(const JSONValue&) {}
    static const JSONValue& requiredMember(const JSONValue& object, std::string_view name) {
        return JSON::member(object, name);
    }
    // Returns a pointer so that an absent member can be told from a present one without an
    // exception.
    static const JSONValue* presentMember(const JSONValue& object, std::string_view name) {
        return JSON::optionalMember(object, name);
    }
    static std::pair<std::string, const JSONValue*> findCase(const JSONValue& json,
                                                             std::span<const std::string_view> names) {
        return JSON::decodeCase(json, names);
    }
};

using FieldCoding = JSON::FieldCoding<Dialect>;

}  // namespace

using Platform::Field;

// Each entry ties a JSON member name to the field it fills. The type_identity argument carries
// only the type, so the right table is found by overload and no color object is needed. Changing a
// text changes the saved format, and members stored under the old name would no longer be found.
constexpr auto recordFields(std::type_identity<SRGBColor>) {
    return std::tuple{Field{"red", &SRGBColor::red}, Field{"green", &SRGBColor::green},
                      Field{"blue", &SRGBColor::blue}};
}

constexpr auto recordFields(std::type_identity<ThemeFontSet>) {
    return std::tuple{Field{"latin", &ThemeFontSet::latin}, Field{"eastAsian", &ThemeFontSet::eastAsian},
                      Field{"complexScript", &ThemeFontSet::complexScript},
                      Field{"supplemental", &ThemeFontSet::supplemental}};
}

constexpr auto recordFields(std::type_identity<ThemeFontScheme>) {
    return std::tuple{Field{"id", &ThemeFontScheme::id}, Field{"name", &ThemeFontScheme::name},
                      Field{"major", &ThemeFontScheme::major}, Field{"minor", &ThemeFontScheme::minor}};
}

// The nested font and color schemes are written by their own encoders, so this table only places
// them.
constexpr auto recordFields(std::type_identity<ThemeDesign>) {
    return std::tuple{Field{"id", &ThemeDesign::id},
                      Field{"name", &ThemeDesign::name},
                      Field{"fonts", &ThemeDesign::fonts},
                      Field{"colors", &ThemeDesign::colors},
                      Field{"fontsSourceName", &ThemeDesign::fontsSourceName},
                      Field{"colorsSourceName", &ThemeDesign::colorsSourceName}};
}

// This and the next four overloads write the raw text as a JSON string with no object around it;
// the matching decoders read it back through decodeText.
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
    return FieldCoding::encodeRecord(value);
}

template <>
SRGBColor decodeJSON<SRGBColor>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SRGBColor>(json);
}

// A slot is a bare string such as "accent1", unlike font roles and scripts, which are tagged
// objects with an empty payload.
JSONValue encodeJSON(ThemeColorSlot value) {
    return std::string(toString(value));
}

template <>
ThemeColorSlot decodeJSON<ThemeColorSlot>(const JSONValue& json) {
    const std::string text = JSON::decodeString(json);
    // An unknown name is an error rather than a skipped entry, so a misspelled slot makes the
    // whole scheme fail to decode.
    if (auto slot = fromString<ThemeColorSlot>(text)) return *slot;
    throw DecodingError("unknown ThemeColorSlot \"" + text + "\"");
}

JSONValue encodeJSON(const ThemeColor& value) {
    // An RGB color becomes {"rgb": {"_0": {...}}}, where "_0" holds the unnamed value of the case
    // and the inner object has red, green and blue.
    if (const auto* rgb = value.rgbValue()) return JSON::encodeCase("rgb", {{"_0", encodeJSON(*rgb)}});
    // A color that is not RGB has to be a system color, and the pointer is used on that condition.
    // A third kind of color would need its own branch before this line.
    const auto& system = *value.systemValue();
    // The doubled braces matter: the inner pair is a name with its value, which makes an object.
    // With single braces the result would be an array of two elements.
    JSONValue payload = {{"_0", encodeJSON(system.name)}};
    // An absent fallback is left out instead of being written as null, and the decoder reads a
    // left-out member as no fallback.
    if (system.fallback) payload["fallback"] = encodeJSON(*system.fallback);
    return JSON::encodeCase("system", std::move(payload));
}

template <>
ThemeColor decodeJSON<ThemeColor>(const JSONValue& json) {
    // These names must match the ones passed to encodeCase above.
    static constexpr std::array<std::string_view, 2> cases = {"rgb", "system"};
    auto [name, member] = JSON::decodeCase(json, cases);
    const JSONValue& payload = casePayload(member, "ThemeColor");
    // Any other name is handled as the system case below, so a case added to the list needs its
    // own test here.
    if (name == "rgb") return ThemeColor::rgb(decodeJSON<SRGBColor>(JSON::member(payload, "_0")));
    std::optional<SRGBColor> fallback;
    if (const JSONValue* fallbackJSON = JSON::optionalMember(payload, "fallback")) {
        fallback = decodeJSON<SRGBColor>(*fallbackJSON);
    }
    return ThemeColor::system(decodeJSON<SystemThemeColor>(JSON::member(payload, "_0")), fallback);
}

// The colors become one flat array in the map's order, such as ["dark1", {...}, "light1", {...}],
// because the keys are encoded values and not member names.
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
    // The scheme goes through make so that JSON cannot bring in an incomplete one. A list lacking
    // a single slot gives nullopt here and a decoding error below.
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
    // The candidates come from allCases, so this decoder keeps no list of scripts itself.
    return decodeBareCase(json, Platform::allCases<FontScript>(), "FontScript");
}

// A named font carries its name under "_0", while a theme reference labels both of its parts,
// "role" and "script".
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
    // C++ does not fix the order in which these two arguments are decoded, so if both are bad,
    // either error may be the one reported.
    return FontReference::theme(decodeJSON<ThemeFontRole>(JSON::member(payload, "role")),
                                decodeJSON<FontScript>(JSON::member(payload, "script")));
}

JSONValue encodeJSON(const ThemeFontSet& value) {
    return FieldCoding::encodeRecord(value);
}

template <>
ThemeFontSet decodeJSON<ThemeFontSet>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ThemeFontSet>(json);
}

JSONValue encodeJSON(const ThemeFontScheme& value) {
    return FieldCoding::encodeRecord(value);
}

template <>
ThemeFontScheme decodeJSON<ThemeFontScheme>(const JSONValue& json) {
    return FieldCoding::decodeRecord<ThemeFontScheme>(json);
}

// ---- Designs ----

JSONValue encodeJSON(const ThemeDesign& value) {
    return FieldCoding::encodeRecord(value);
}

template <>
ThemeDesign decodeJSON<ThemeDesign>(const JSONValue& json) {
    // Decoding reaches the color scheme through its own decodeJSON, so a design with an incomplete
    // scheme is rejected as a whole.
    return FieldCoding::decodeRecord<ThemeDesign>(json);
}

}  // namespace Themes
