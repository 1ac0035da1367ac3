#pragma once
#include <Themes/CanonicalText.hpp>

namespace Themes {

/// A typeface (family) name, for example "Arial".
struct FontName final : CanonicalText<FontName> {
    using CanonicalText::CanonicalText;
};

}  // namespace Themes

template <>
struct std::hash<Themes::FontName> {
    std::size_t operator()(const Themes::FontName& value) const { return value.hash(); }
};
