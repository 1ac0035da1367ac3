#pragma once
#include <Themes/CanonicalText.hpp>

namespace Themes {

/// The identity of a color scheme, font scheme or design; its creator picks the text.
struct ThemeID final : CanonicalText<ThemeID> {
    using CanonicalText::CanonicalText;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeID> {
    std::size_t operator()(const Themes::ThemeID& value) const { return value.hash(); }
};
