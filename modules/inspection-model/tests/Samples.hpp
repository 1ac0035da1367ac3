#pragma once
// Small sample values shared by the model's tests.
#include <Themes/FontName.hpp>
#include <Themes/FontReference.hpp>
#include <Themes/LanguageTag.hpp>
#include <Themes/SRGBColor.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <PresentationModel/PresentationInventory.hpp>

namespace PresentationModel::samples {

inline PresentationLocation runLocation() {
    return {PresentationPartKind::slide, 3, "Agenda", 2, 1, std::nullopt};
}

inline ObjectContext titlePlaceholder() {
    return {PresentationObjectKind::placeholder, "Title 1", 2};
}

inline FontOccurrence namedFont(const char* name) {
    return {Themes::FontReference::named(Themes::FontName(name)),
            Themes::FontName(name),
            Themes::FontScript::latin,
            RunPropertySite::run,
            runLocation(),
            titlePlaceholder(),
            TextRole::title,
            "Quarterly results"};
}

inline FontOccurrence themeFont() {
    return {Themes::FontReference::theme(Themes::ThemeFontRole::minor, Themes::FontScript::eastAsian),
            std::nullopt,
            Themes::FontScript::eastAsian,
            RunPropertySite::defaultRun,
            {PresentationPartKind::slideMaster, 1, std::nullopt, std::nullopt, std::nullopt, 2},
            std::nullopt,
            TextRole::body,
            std::nullopt};
}

inline LanguageOccurrence language(const char* tag) {
    return {Themes::LanguageTag(tag),
            LanguageProperty::alternativeLanguage,
            RunPropertySite::endParagraph,
            {PresentationPartKind::notesSlide, 3, std::nullopt, 4, std::nullopt, std::nullopt},
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

inline ColorOccurrence rgbColor(std::uint8_t red) {
    return {
        ColorReference::rgb({red, 0x4E, 0x79}), RunPropertySite::run, runLocation(), std::nullopt, std::nullopt, "Q3"};
}

inline ColorOccurrence schemeColor(const char* name) {
    return {ColorReference::scheme(SchemeColorName(name)),
            RunPropertySite::run,
            runLocation(),
            titlePlaceholder(),
            TextRole::other,
            std::nullopt};
}

/// A complete color scheme whose slots are all `color`, except accent2 when given.
inline Themes::ThemeColorScheme colorScheme(const char* id, Themes::SRGBColor color = {0x44, 0x72, 0xC4},
                                            std::optional<Themes::ThemeColor> accent2 = std::nullopt) {
    Themes::ThemeColorScheme::Colors colors;
    for (const auto slot : Themes::allThemeColorSlots) colors.emplace(slot, Themes::ThemeColor::rgb(color));
    if (accent2) colors.insert_or_assign(Themes::ThemeColorSlot::accent2, *accent2);
    return *Themes::ThemeColorScheme::make(Themes::ThemeID(id), "Office", colors);
}

inline Themes::ThemeFontScheme fontScheme(const char* id, const char* majorLatin = "Calibri Light") {
    return {Themes::ThemeID(id),
            "Office",
            {Themes::FontName(majorLatin), std::nullopt, std::nullopt, {}},
            {Themes::FontName("Calibri"),
             Themes::FontName("Yu Gothic"),
             std::nullopt,
             {{Themes::ScriptTag("Jpan"), Themes::FontName("Yu Gothic")}}}};
}

}  // namespace PresentationModel::samples
