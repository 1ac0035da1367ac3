/*
 * Declares one pair of conversions per theme type: an encodeJSON overload picked by its argument,
 * and a decodeJSON specialization picked by an explicit template argument, because a return type
 * alone cannot select an overload. The general decodeJSON template has no body here, so a newly
 * added type needs both an encodeJSON overload and a declared specialization. Composite values
 * such as ThemeDesign contain others declared here, down to plain texts and colors.
 */
#pragma once
// The encoded (JSON) form of the theme values: records as objects named by
// their fields, tagged values as objects with exactly one case member, maps
// with non-text keys as arrays alternating key and value. Decoding throws
// Platform::JSON::DecodingError and yields nothing partial.
#include <Platform/JSON.hpp>

#include <Themes/FontName.hpp>
#include <Themes/FontReference.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/LanguageTag.hpp>
#include <Themes/SRGBColor.hpp>
#include <Themes/ScriptTag.hpp>
#include <Themes/SystemThemeColor.hpp>
#include <Themes/ThemeColor.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeColorSlot.hpp>
#include <Themes/ThemeDesign.hpp>
#include <Themes/ThemeFontRole.hpp>
#include <Themes/ThemeFontScheme.hpp>
#include <Themes/ThemeFontSet.hpp>
#include <Themes/ThemeID.hpp>

namespace Themes {

using JSONValue = Platform::JSON::Value;

// The 12 is plain text and does not follow the size of allThemeColorSlots, so a change to the
// slots must be repeated here.
inline constexpr std::string_view incompleteColorSchemeMessage = "ThemeColorScheme requires all 12 slots";

JSONValue encodeJSON(const FontName& value);
JSONValue encodeJSON(const ScriptTag& value);
JSONValue encodeJSON(const LanguageTag& value);
JSONValue encodeJSON(const ThemeID& value);
JSONValue encodeJSON(const SystemThemeColor& value);
JSONValue encodeJSON(const SRGBColor& value);
JSONValue encodeJSON(ThemeColorSlot value);
JSONValue encodeJSON(const ThemeColor& value);
JSONValue encodeJSON(const ThemeColorScheme& value);
JSONValue encodeJSON(ThemeFontRole value);
JSONValue encodeJSON(FontScript value);
JSONValue encodeJSON(const FontReference& value);
JSONValue encodeJSON(const ThemeFontSet& value);
JSONValue encodeJSON(const ThemeFontScheme& value);
JSONValue encodeJSON(const ThemeDesign& value);

/// decodeJSON<ThemeDesign>(json) and so on, for every type encodeJSON takes.
template <class T>
T decodeJSON(const JSONValue& json);

// C++ requires a specialization to be declared before the first use that would instantiate the
// general template, so these declarations belong in the header, next to the template.
template <>
FontName decodeJSON<FontName>(const JSONValue& json);
template <>
ScriptTag decodeJSON<ScriptTag>(const JSONValue& json);
template <>
LanguageTag decodeJSON<LanguageTag>(const JSONValue& json);
template <>
ThemeID decodeJSON<ThemeID>(const JSONValue& json);
template <>
SystemThemeColor decodeJSON<SystemThemeColor>(const JSONValue& json);
template <>
SRGBColor decodeJSON<SRGBColor>(const JSONValue& json);
template <>
ThemeColorSlot decodeJSON<ThemeColorSlot>(const JSONValue& json);
template <>
ThemeColor decodeJSON<ThemeColor>(const JSONValue& json);
// ThemeColorScheme has no public constructor that takes colors; ThemeColorScheme::make is the way
// to build one and gives nothing when a slot lacks a color. As this function returns a plain
// value, an incomplete map can only be reported by throwing.
template <>
ThemeColorScheme decodeJSON<ThemeColorScheme>(const JSONValue& json);
template <>
ThemeFontRole decodeJSON<ThemeFontRole>(const JSONValue& json);
template <>
FontScript decodeJSON<FontScript>(const JSONValue& json);
template <>
FontReference decodeJSON<FontReference>(const JSONValue& json);
template <>
ThemeFontSet decodeJSON<ThemeFontSet>(const JSONValue& json);
template <>
ThemeFontScheme decodeJSON<ThemeFontScheme>(const JSONValue& json);
template <>
ThemeDesign decodeJSON<ThemeDesign>(const JSONValue& json);

}  // namespace Themes
