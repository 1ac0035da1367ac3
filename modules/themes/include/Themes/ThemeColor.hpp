#pragma once
// A theme color: a fixed sRGB color, or a named system color with the color
// it had when the theme was last saved.
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

#include <Themes/SRGBColor.hpp>
#include <Themes/SystemThemeColor.hpp>

namespace Themes {

struct ThemeColor {
    struct System {
        SystemThemeColor name;
        std::optional<SRGBColor> fallback;

        bool operator==(const System&) const = default;
    };

    /// Cases in declaration order: rgb, then system.
    std::variant<SRGBColor, System> value;

    static ThemeColor rgb(SRGBColor color) { return {color}; }
    static ThemeColor system(SystemThemeColor name, std::optional<SRGBColor> fallback = std::nullopt) {
        return {System{std::move(name), fallback}};
    }

    const SRGBColor* rgbValue() const { return std::get_if<SRGBColor>(&value); }
    const System* systemValue() const { return std::get_if<System>(&value); }

    bool operator==(const ThemeColor&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeColor> {
    std::size_t operator()(const Themes::ThemeColor& color) const;
};
