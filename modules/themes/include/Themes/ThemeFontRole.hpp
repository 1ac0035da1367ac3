#pragma once
// The two font roles of a theme: headings (major) and body (minor).
#include <array>
#include <string_view>

namespace Themes {

enum class ThemeFontRole {
    major,
    minor,
};

inline constexpr std::array<ThemeFontRole, 2> allThemeFontRoles = {ThemeFontRole::major, ThemeFontRole::minor};

/// The case name, as the encoded form uses it.
std::string_view caseName(ThemeFontRole role);

}  // namespace Themes
