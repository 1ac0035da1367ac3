#pragma once
// The twelve color slots of a theme; the stored texts are the case names.
#include <array>
#include <optional>
#include <string_view>

#include <Themes/EnumText.hpp>

namespace Themes {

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

inline constexpr std::array<ThemeColorSlot, 12> allThemeColorSlots = {
    ThemeColorSlot::dark1,   ThemeColorSlot::light1,  ThemeColorSlot::dark2,     ThemeColorSlot::light2,
    ThemeColorSlot::accent1, ThemeColorSlot::accent2, ThemeColorSlot::accent3,   ThemeColorSlot::accent4,
    ThemeColorSlot::accent5, ThemeColorSlot::accent6, ThemeColorSlot::hyperlink, ThemeColorSlot::followedHyperlink,
};

std::string_view toString(ThemeColorSlot slot);
/// Exact and case-sensitive: "Accent1" and "dk1" give nothing.
template <>
std::optional<ThemeColorSlot> fromString<ThemeColorSlot>(std::string_view text);

}  // namespace Themes
