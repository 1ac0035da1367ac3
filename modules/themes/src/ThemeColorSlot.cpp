/*
 * Translates color slots to text and back. Parsing has no table of its own: it walks the slot list
 * and compares each entry with toString, so a new slot needs both a case in the switch and a place
 * in allThemeColorSlots.
 */
#include <Themes/ThemeColorSlot.hpp>

namespace Themes {

std::string_view toString(ThemeColorSlot slot) {
    switch (slot) {
        case ThemeColorSlot::dark1:
            return "dark1";
        case ThemeColorSlot::light1:
            return "light1";
        case ThemeColorSlot::dark2:
            return "dark2";
        case ThemeColorSlot::light2:
            return "light2";
        case ThemeColorSlot::accent1:
            return "accent1";
        case ThemeColorSlot::accent2:
            return "accent2";
        case ThemeColorSlot::accent3:
            return "accent3";
        case ThemeColorSlot::accent4:
            return "accent4";
        case ThemeColorSlot::accent5:
            return "accent5";
        case ThemeColorSlot::accent6:
            return "accent6";
        case ThemeColorSlot::hyperlink:
            return "hyperlink";
        case ThemeColorSlot::followedHyperlink:
            return "followedHyperlink";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer; the
    // caller gets an empty view.
    return {};
}

template <>
std::optional<ThemeColorSlot> fromString<ThemeColorSlot>(std::string_view text) {
    for (ThemeColorSlot slot : allThemeColorSlots) {
        // The match is exact, so "Dark1" finds nothing.
        if (toString(slot) == text) return slot;
    }
    return std::nullopt;
}

}  // namespace Themes
