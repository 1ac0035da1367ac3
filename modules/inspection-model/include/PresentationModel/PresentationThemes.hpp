#pragma once
// The theme of every slide master of a presentation: name, font scheme and
// color scheme, in the order of the presentation's master list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>

namespace PresentationModel {

struct MasterThemes {
    /// The master's position in the master list, from 1.
    std::int64_t masterIndex = 0;
    /// The theme element's `name`; empty when missing.
    CanonicalText themeName;
    /// Identified by the theme part's path followed by "#fonts".
    Themes::ThemeFontScheme fonts;
    /// Identified by the theme part's path followed by "#colors".
    Themes::ThemeColorScheme colors;

    bool operator==(const MasterThemes&) const = default;
};

struct PresentationThemes {
    std::vector<MasterThemes> masters;

    bool operator==(const PresentationThemes&) const = default;
};

constexpr auto recordFields(std::type_identity<MasterThemes>) {
    return std::tuple{Field{"masterIndex", &MasterThemes::masterIndex}, Field{"themeName", &MasterThemes::themeName},
                      Field{"fonts", &MasterThemes::fonts}, Field{"colors", &MasterThemes::colors}};
}

constexpr auto recordFields(std::type_identity<PresentationThemes>) {
    return std::tuple{Field{"masters", &PresentationThemes::masters}};
}

}  // namespace PresentationModel
