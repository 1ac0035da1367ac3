#pragma once
#include <Themes/CanonicalText.hpp>

namespace Themes {

/// A language tag as written in run properties or chosen by the user.
struct LanguageTag final : CanonicalText<LanguageTag> {
    using CanonicalText::CanonicalText;
};

}  // namespace Themes

template <>
struct std::hash<Themes::LanguageTag> {
    std::size_t operator()(const Themes::LanguageTag& value) const { return value.hash(); }
};
