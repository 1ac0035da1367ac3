#pragma once
// The faces of one font role of a theme.
#include <cstddef>
#include <map>
#include <optional>

#include <Themes/FontName.hpp>
#include <Themes/ScriptTag.hpp>

namespace Themes {

struct ThemeFontSet {
    std::optional<FontName> latin;
    std::optional<FontName> eastAsian;
    std::optional<FontName> complexScript;
    /// One face per script tag, iterated in code-point order of the tags.
    std::map<ScriptTag, FontName> supplemental;

    bool operator==(const ThemeFontSet&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeFontSet> {
    std::size_t operator()(const Themes::ThemeFontSet& set) const;
};
