#pragma once
// What the font scheme check finds: an error (Office cannot use the scheme
// unchanged) or a warning (a typeface that looks like a single weight).
#include <cstddef>
#include <variant>

#include <Themes/FontName.hpp>
#include <Themes/ThemeFontRole.hpp>

namespace Themes {

struct ThemeValidationIssue {
    struct EmptySchemeName {
        bool operator==(const EmptySchemeName&) const = default;
    };
    /// The role whose font set has no Latin typeface.
    struct MissingLatinFont {
        ThemeFontRole role = ThemeFontRole::major;
        bool operator==(const MissingLatinFont&) const = default;
    };
    /// A typeface, exactly as the scheme stores it, whose last word is a weight.
    struct SuspiciousFontName {
        FontName typeface;
        bool operator==(const SuspiciousFontName&) const = default;
    };
    /// Cases in declaration order.
    using Kind = std::variant<EmptySchemeName, MissingLatinFont, SuspiciousFontName>;

    Kind kind;
    bool isError = false;

    bool operator==(const ThemeValidationIssue&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeValidationIssue> {
    std::size_t operator()(const Themes::ThemeValidationIssue& issue) const;
};
