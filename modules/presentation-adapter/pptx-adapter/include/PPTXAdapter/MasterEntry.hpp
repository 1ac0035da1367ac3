#pragma once
// The slide masters of a presentation with their theme parts, as the theme reads, the part jobs
// and the master outline take them.
#include <OOXMLCore/RelationshipSet.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>
#include <Themes/ThemeFontSet.hpp>

#include <cstdint>
#include <string>

namespace PPTXAdapter {

// What the adapter takes from a theme part.
struct ParsedTheme {
    std::string themeName;                    // the root's name attribute; empty when absent
    std::string colorSchemeName;              // empty when absent
    Themes::ThemeColorScheme::Colors colors;  // all twelve slots
    std::string fontSchemeName;
    Themes::ThemeFontSet major;
    Themes::ThemeFontSet minor;

    friend bool operator==(const ParsedTheme&, const ParsedTheme&) = default;
};

struct MasterEntry {
    std::string path;
    OOXMLCore::RelationshipSet rels;
    std::string themePath;
    ParsedTheme parsed;

    friend bool operator==(const MasterEntry&, const MasterEntry&) = default;
};

// A master's schemes with the theme part they come from; index counts masters from 1.
struct MasterThemeLocation {
    std::int64_t index = 0;
    std::string themePath;
    Themes::ThemeFontScheme fonts;
    Themes::ThemeColorScheme colors;

    friend bool operator==(const MasterThemeLocation&, const MasterThemeLocation&) = default;
};

}  // namespace PPTXAdapter
