#pragma once
// The standalone theme font and theme color files Office keeps in its "Theme
// Fonts" and "Theme Colors" folders: one a:fontScheme or a:clrScheme element
// per file. Failures are PresentationThemeError values: validationFailed for
// a value a file cannot hold, malformedXML and invalidTheme when reading.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontSet.hpp>

namespace Themes::SchemeFileCodec {

/// The namespace the "a" prefix stands for.
inline constexpr std::string_view drawingMLNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

/// The XML declaration and the element, UTF-8, every line ending in LF.
/// A text holding a character XML 1.0 forbids is refused (validationFailed).
std::vector<std::uint8_t> serializeFontScheme(std::string_view name, const ThemeFontSet& major,
                                              const ThemeFontSet& minor);
std::vector<std::uint8_t> serializeColorScheme(const ThemeColorScheme& scheme);

/// The element text alone, for embedding in a theme part; ends with a LF.
std::string fontSchemeElement(std::string_view name, const ThemeFontSet& major, const ThemeFontSet& minor);
std::string colorSchemeElement(const ThemeColorScheme& scheme);

struct ParsedFontScheme {
    std::string name;
    ThemeFontSet major;
    ThemeFontSet minor;
};

struct ParsedColorScheme {
    std::string name;
    /// Always all twelve slots.
    ThemeColorScheme::Colors colors;
};

/// `fileName` is the part reported in errors.
ParsedFontScheme parseFontScheme(std::span<const std::uint8_t> data, std::string_view fileName);
ParsedColorScheme parseColorScheme(std::span<const std::uint8_t> data, std::string_view fileName);

}  // namespace Themes::SchemeFileCodec
