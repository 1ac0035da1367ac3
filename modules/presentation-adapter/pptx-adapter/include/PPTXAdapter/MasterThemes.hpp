#pragma once
// The slide masters of a deck with the font and colour schemes of their themes. Every call reads
// the presentation part, the masters' relationships and their theme parts again; one failing
// master fails the whole call.
#include <PPTXAdapter/MasterEntry.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace PresentationModel {
struct PresentationThemes;
}

namespace PPTXAdapter {

class PresentationDocument;

// The slide masters in the presentation's order, each with its relationships and parsed theme;
// a master listed twice counts once, where it first appears. Throws invalidPackage for a missing
// master or relationships part or a list longer than any package holds, invalidTheme for a master
// without a theme relationship, and the errors of parseTheme.
std::vector<MasterEntry> masterEntries(const PresentationDocument& document);

// One entry per master (numbered from 1), even when masters share a theme. A colour scheme that
// cannot be formed is invalidTheme("incomplete color scheme").
PresentationModel::PresentationThemes themeSchemes(const PresentationDocument& document);
// The same schemes with the theme part each comes from.
std::vector<MasterThemeLocation> masterThemeLocations(const PresentationDocument& document);

// A theme part's first colour and font schemes under its theme elements. Throws malformedXML,
// or invalidTheme naming path: the colour's own failure, the missing colour slots, or
// "fontScheme not found".
ParsedTheme parseTheme(std::span<const std::uint8_t> bytes, const std::string& path);

// A theme's font scheme as the deck's reads identify it: the theme path followed by "#fonts".
Themes::ThemeFontScheme fontSchemeOf(const std::string& themePath, const ParsedTheme& theme);

}  // namespace PPTXAdapter
