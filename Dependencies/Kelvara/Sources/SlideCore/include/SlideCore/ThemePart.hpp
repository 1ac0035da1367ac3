#pragma once
// One theme or theme-override part as read from a package: its fonts, its
// colour scheme with full colour values (what ColorResolver takes as the
// theme), and the effect styles of its format scheme.
#include <optional>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/ElementEffects.hpp>
#include <SlideCore/Font.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct ThemePart {
    CanonicalText path{};
    CanonicalText name{};
    Font titleFont{};  // major
    Font bodyFont{};   // minor
    ThemeColors colors{};
    std::optional<std::vector<ElementEffects>> effectStyles{};  // in list order
    std::optional<bool> isOverride{};

    friend bool operator==(const ThemePart&, const ThemePart&) = default;
};

JSONValue encodeJSON(const ThemePart& part);

/// "path", "name", "titleFont", "bodyFont" and "colors" are required.
template <>
ThemePart decodeJSON<ThemePart>(const JSONValue& json);

}  // namespace SlideCore
