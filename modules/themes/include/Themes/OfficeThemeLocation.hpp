#pragma once
// Office's per-user themes folder and its two scheme subfolders.
#include <cstddef>
#include <filesystem>

namespace Themes {

struct OfficeThemeLocation {
    std::filesystem::path themesFolder;

    /// "<themes folder>/Theme Fonts"
    std::filesystem::path fontsFolder() const { return themesFolder / "Theme Fonts"; }
    /// "<themes folder>/Theme Colors"
    std::filesystem::path colorsFolder() const { return themesFolder / "Theme Colors"; }

    bool operator==(const OfficeThemeLocation&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::OfficeThemeLocation> {
    std::size_t operator()(const Themes::OfficeThemeLocation& location) const noexcept {
        return std::filesystem::hash_value(location.themesFolder);
    }
};
