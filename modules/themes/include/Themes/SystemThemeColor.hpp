#pragma once
#include <Themes/CanonicalText.hpp>

namespace Themes {

/// The name of an operating-system color, as in the val attribute of a system color.
struct SystemThemeColor final : CanonicalText<SystemThemeColor> {
    using CanonicalText::CanonicalText;
};

}  // namespace Themes

template <>
struct std::hash<Themes::SystemThemeColor> {
    std::size_t operator()(const Themes::SystemThemeColor& value) const { return value.hash(); }
};
