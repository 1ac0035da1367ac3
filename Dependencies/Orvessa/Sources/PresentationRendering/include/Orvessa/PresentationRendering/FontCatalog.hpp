#pragma once
// The installed fonts, as fontconfig lists them: the one place the renderer
// asks the system for fonts. Lookups by name, the system font for a language,
// fallback for a character and faces with other traits all answer from one
// configuration, read once per process: the file FONTCONFIG_FILE names (the
// system's own when unset), plus our rules that resolve Office font names to
// the metric-compatible families Debian installs (Calibri to Carlito, Cambria
// to Caladea, Arial, Times New Roman and Courier New to Liberation, the MS and
// Meiryo-like Japanese faces to IPA and Noto CJK), so lines break where the
// deck's author saw them.
//
// Every call is safe from any thread. The first call throws std::runtime_error
// when fontconfig cannot start or lists no font at all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

namespace FontCatalog {

/// `name` lower-cased with every scalar removed that is not a Unicode letter,
/// mark or number: "SF Pro-Text" and "sfprotext" are one name.
std::string normalizedName(std::string_view name);

/// The face whose family, full or PostScript name equals `name` once both are
/// normalized (a family gives its regular face), or else the face that a
/// "same"-bound alias rule puts in its place; absent when there is neither.
std::optional<Font> fontNamed(std::string_view name, double pointSize);

/// The user-interface font for a language (a BCP 47 tag such as "ja-JP"):
/// fontconfig's sans-serif for that language, English when none is given.
Font systemFont(const std::optional<std::string>& language, double pointSize);

/// The generic family fontconfig's rules give `name` ("serif", "sans-serif" or
/// "monospace"): the first of them among the families it substitutes for the
/// name; absent when it names none of the three.
std::optional<std::string> genericFamily(std::string_view name);

/// The face fontconfig gives a generic family ("serif", "sans-serif" or
/// "monospace") in a language, as systemFont does for sans-serif.
Font genericFont(const std::string& generic, const std::optional<std::string>& language, double pointSize);

/// The face that can draw every scalar of `character` (controls, format
/// characters and variation selectors aside), preferring `base`'s family, then
/// faces for `language`; `base` itself when no face covers it.
Font fontForCharacter(std::u32string_view character, const std::optional<std::string>& language, const Font& base);

/// A face of `font`'s family with exactly `traits`, at the same size; absent
/// when the family has no such face.
std::optional<Font> withTraits(const Font& font, FontTraits traits);

}  // namespace FontCatalog

}  // namespace Orvessa::PresentationRendering
