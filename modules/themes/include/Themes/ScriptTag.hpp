#pragma once
#include <Themes/CanonicalText.hpp>

namespace Themes {

/// The script of a supplemental theme font, for example "Jpan".
struct ScriptTag final : CanonicalText<ScriptTag> {
    using CanonicalText::CanonicalText;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ScriptTag> {
    std::size_t operator()(const Themes::ScriptTag& value) const { return value.hash(); }
};
