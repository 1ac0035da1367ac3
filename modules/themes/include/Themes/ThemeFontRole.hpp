#pragma once
// The two font roles of a theme: headings (major) and body (minor). The case
// names are what the encoded form uses (toString).
#include <array>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>

namespace Themes {

using Platform::toString;

enum class ThemeFontRole {
    major,
    minor,
};

constexpr std::array<std::pair<ThemeFontRole, std::string_view>, 2> enumerationCases(ThemeFontRole) {
    return {{{ThemeFontRole::major, "major"}, {ThemeFontRole::minor, "minor"}}};
}

inline constexpr std::array<ThemeFontRole, 2> allThemeFontRoles = Platform::allCases<ThemeFontRole>();

}  // namespace Themes
