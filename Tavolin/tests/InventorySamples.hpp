#pragma once
// Inventory values for the app's tests: occurrences placed on a given slide
// and paragraph, with the fewest fields that matter.
#include <PresentationModel/PresentationInventory.hpp>

#include <optional>
#include <string>

namespace TavolinTesting {

using namespace PresentationModel;

inline PresentationLocation onSlide(std::int64_t slide, std::int64_t paragraph = 0) {
    return {PresentationPartKind::slide, slide, std::nullopt, paragraph, 0, std::nullopt};
}

/// A run naming `typeface` directly, resolving to it.
inline FontOccurrence namedFont(const std::string& typeface, PresentationLocation location = onSlide(1)) {
    FontOccurrence font;
    font.reference = Themes::FontReference::named(Themes::FontName(typeface));
    font.resolvedFont = Themes::FontName(typeface);
    font.location = location;
    return font;
}

/// A run taking its font from the theme; `resolved` absent when the theme has no face for it.
inline FontOccurrence themeFont(std::optional<std::string> resolved, PresentationLocation location = onSlide(1)) {
    FontOccurrence font;
    font.reference = Themes::FontReference::theme(Themes::ThemeFontRole::minor, Themes::FontScript::latin);
    if (resolved) font.resolvedFont = Themes::FontName(*resolved);
    font.location = location;
    return font;
}

inline LanguageOccurrence language(const std::string& tag, PresentationLocation location = onSlide(1)) {
    LanguageOccurrence occurrence;
    occurrence.tag = Themes::LanguageTag(tag);
    occurrence.location = location;
    return occurrence;
}

inline ColorOccurrence rgbColor(const std::string& hex, PresentationLocation location = onSlide(1)) {
    ColorOccurrence occurrence;
    occurrence.color = ColorReference::rgb(*Themes::SRGBColor::fromHex(hex));
    occurrence.location = location;
    return occurrence;
}

inline ColorOccurrence schemeColor(const std::string& name, PresentationLocation location = onSlide(1)) {
    ColorOccurrence occurrence;
    occurrence.color = ColorReference::scheme(SchemeColorName(name));
    occurrence.location = location;
    return occurrence;
}

}  // namespace TavolinTesting
