#pragma once
// What the inspection found in the text formatting of a presentation: every
// font, language and direct color a run-properties element sets, each with its
// place, and how many parts of each kind were scanned.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <Themes/FontName.hpp>
#include <Themes/FontReference.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/LanguageTag.hpp>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/ColorReference.hpp>
#include <PresentationModel/ObjectContext.hpp>
#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RunPropertySite.hpp>

namespace PresentationModel {

/// How many user-perceived characters of a run's text an occurrence keeps.
inline constexpr std::size_t previewTextLength = 80;

/// The preview of a run's text: its first 80 user-perceived characters,
/// absent when the run has no text.
std::optional<CanonicalText> makePreviewText(std::string_view runText);

struct FontOccurrence {
    Themes::FontReference reference;
    /// The face the reference stands for; absent when a theme reference cannot be resolved.
    std::optional<Themes::FontName> resolvedFont;
    /// The slot element the typeface was found in; never japanese.
    Themes::FontScript script{};
    RunPropertySite site{};
    PresentationLocation location;
    std::optional<ObjectContext> object;
    std::optional<TextRole> textRole;
    /// Only for run sites with text.
    std::optional<CanonicalText> previewText;

    bool operator==(const FontOccurrence&) const = default;
};

struct LanguageOccurrence {
    Themes::LanguageTag tag;
    LanguageProperty property{};
    RunPropertySite site{};
    PresentationLocation location;
    std::optional<ObjectContext> object;
    std::optional<TextRole> textRole;
    std::optional<CanonicalText> previewText;

    bool operator==(const LanguageOccurrence&) const = default;
};

struct ColorOccurrence {
    ColorReference color;
    RunPropertySite site{};
    PresentationLocation location;
    std::optional<ObjectContext> object;
    std::optional<TextRole> textRole;
    std::optional<CanonicalText> previewText;

    bool operator==(const ColorOccurrence&) const = default;
};

struct PresentationInventory {
    std::vector<FontOccurrence> fonts;
    std::vector<LanguageOccurrence> languages;
    std::vector<ColorOccurrence> colors;
    /// Parts scanned per kind; the adapter gives every kind an entry.
    std::map<PresentationPartKind, std::int64_t> partCounts;

    bool operator==(const PresentationInventory&) const = default;
};

constexpr auto recordFields(std::type_identity<FontOccurrence>) {
    return std::tuple{
        Field{"reference", &FontOccurrence::reference}, Field{"resolvedFont", &FontOccurrence::resolvedFont},
        Field{"script", &FontOccurrence::script},       Field{"site", &FontOccurrence::site},
        Field{"location", &FontOccurrence::location},   Field{"object", &FontOccurrence::object},
        Field{"textRole", &FontOccurrence::textRole},   Field{"previewText", &FontOccurrence::previewText}};
}

constexpr auto recordFields(std::type_identity<LanguageOccurrence>) {
    return std::tuple{Field{"tag", &LanguageOccurrence::tag},
                      Field{"property", &LanguageOccurrence::property},
                      Field{"site", &LanguageOccurrence::site},
                      Field{"location", &LanguageOccurrence::location},
                      Field{"object", &LanguageOccurrence::object},
                      Field{"textRole", &LanguageOccurrence::textRole},
                      Field{"previewText", &LanguageOccurrence::previewText}};
}

constexpr auto recordFields(std::type_identity<ColorOccurrence>) {
    return std::tuple{
        Field{"color", &ColorOccurrence::color},       Field{"site", &ColorOccurrence::site},
        Field{"location", &ColorOccurrence::location}, Field{"object", &ColorOccurrence::object},
        Field{"textRole", &ColorOccurrence::textRole}, Field{"previewText", &ColorOccurrence::previewText}};
}

constexpr auto recordFields(std::type_identity<PresentationInventory>) {
    return std::tuple{
        Field{"fonts", &PresentationInventory::fonts}, Field{"languages", &PresentationInventory::languages},
        Field{"colors", &PresentationInventory::colors}, Field{"partCounts", &PresentationInventory::partCounts}};
}

}  // namespace PresentationModel
