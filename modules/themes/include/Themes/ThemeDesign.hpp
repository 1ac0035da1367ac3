#pragma once
// A brand theme of the theme studio: a font scheme and a color scheme under
// one name, with the library schemes each half was taken from.
#include <cstddef>
#include <optional>
#include <string>

#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>
#include <Themes/ThemeID.hpp>

namespace Themes {

struct ThemeDesign {
    ThemeID id;
    std::string name;
    ThemeFontScheme fonts;
    ThemeColorScheme colors;
    std::optional<std::string> fontsSourceName;
    std::optional<std::string> colorsSourceName;

    /// Texts compare under canonical equivalence.
    friend bool operator==(const ThemeDesign& a, const ThemeDesign& b);
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeDesign> {
    std::size_t operator()(const Themes::ThemeDesign& design) const;
};
