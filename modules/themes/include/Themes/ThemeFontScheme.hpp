#pragma once
// A named pair of font sets. No invariant: the validator judges schemes
// without a Latin face or a name.
#include <cstddef>
#include <string>

#include <Themes/ThemeFontSet.hpp>
#include <Themes/ThemeID.hpp>

namespace Themes {

struct ThemeFontScheme {
    ThemeID id;
    std::string name;
    ThemeFontSet major;
    ThemeFontSet minor;

    /// Names compare under canonical equivalence.
    friend bool operator==(const ThemeFontScheme& a, const ThemeFontScheme& b);
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeFontScheme> {
    std::size_t operator()(const Themes::ThemeFontScheme& scheme) const;
};
