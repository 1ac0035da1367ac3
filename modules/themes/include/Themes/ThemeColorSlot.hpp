#pragma once
// The twelve color slots of a theme; the stored texts are the case names.
// toString(slot) gives the text, fromString<ThemeColorSlot>(text) the slot
// with exactly that text ("Accent1" and "dk1" give nothing).
#include <array>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>

namespace Themes {

using Platform::fromString;
using Platform::toString;

enum class ThemeColorSlot {
    dark1,
    light1,
    dark2,
    light2,
    accent1,
    accent2,
    accent3,
    accent4,
    accent5,
    accent6,
    hyperlink,
    followedHyperlink,
};

constexpr std::array<std::pair<ThemeColorSlot, std::string_view>, 12> enumerationCases(ThemeColorSlot) {
    using enum ThemeColorSlot;
    return {{
        {dark1, "dark1"},
        {light1, "light1"},
        {dark2, "dark2"},
        {light2, "light2"},
        {accent1, "accent1"},
        {accent2, "accent2"},
        {accent3, "accent3"},
        {accent4, "accent4"},
        {accent5, "accent5"},
        {accent6, "accent6"},
        {hyperlink, "hyperlink"},
        {followedHyperlink, "followedHyperlink"},
    }};
}

inline constexpr std::array<ThemeColorSlot, 12> allThemeColorSlots = Platform::allCases<ThemeColorSlot>();

}  // namespace Themes
