#pragma once
// A font as text refers to it: a face by name, or the face a theme gives for
// a role and script.
#include <cstddef>
#include <utility>
#include <variant>

#include <Themes/FontName.hpp>
#include <Themes/FontScript.hpp>
#include <Themes/ThemeFontRole.hpp>

namespace Themes {

struct FontReference {
    struct Theme {
        ThemeFontRole role = ThemeFontRole::major;
        FontScript script = FontScript::latin;

        bool operator==(const Theme&) const = default;
    };

    /// Cases in declaration order: named, then theme.
    std::variant<FontName, Theme> value;

    static FontReference named(FontName name) { return {std::move(name)}; }
    static FontReference theme(ThemeFontRole role, FontScript script) { return {Theme{role, script}}; }

    const FontName* namedValue() const { return std::get_if<FontName>(&value); }
    const Theme* themeValue() const { return std::get_if<Theme>(&value); }

    bool operator==(const FontReference&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::FontReference> {
    std::size_t operator()(const Themes::FontReference& reference) const;
};
