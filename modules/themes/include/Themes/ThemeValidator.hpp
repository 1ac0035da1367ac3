#pragma once
// Checks a scheme before it goes into Office's theme folders. Pure: it never
// throws and never changes the scheme.
#include <vector>

#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontScheme.hpp>
#include <Themes/ThemeValidationIssue.hpp>

namespace Themes::ThemeValidator {

/// In order: an empty name, then per role (major, minor) a missing Latin
/// typeface and one warning per typeface whose last word is a weight.
std::vector<ThemeValidationIssue> validate(const ThemeFontScheme& fontScheme);

/// An empty name, or nothing.
std::vector<ThemeValidationIssue> validate(const ThemeColorScheme& colorScheme);

}  // namespace Themes::ThemeValidator
