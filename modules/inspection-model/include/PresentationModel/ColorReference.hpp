#pragma once
// A direct text color: a literal sRGB value or a theme color by name.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include <Themes/CanonicalText.hpp>
#include <Themes/SRGBColor.hpp>

#include <PresentationModel/Coding.hpp>

namespace PresentationModel {

/// The name of a theme color as written in a schemeClr `val` (for example accent1).
struct SchemeColorName final : Themes::CanonicalText<SchemeColorName> {
    using Themes::CanonicalText<SchemeColorName>::CanonicalText;
};

struct ColorReference {
    /// Cases in declaration order: rgb, then scheme.
    std::variant<Themes::SRGBColor, SchemeColorName> value;

    static ColorReference rgb(Themes::SRGBColor color) { return {color}; }
    static ColorReference scheme(SchemeColorName name) { return {std::move(name)}; }

    const Themes::SRGBColor* rgbValue() const { return std::get_if<Themes::SRGBColor>(&value); }
    const SchemeColorName* schemeValue() const { return std::get_if<SchemeColorName>(&value); }

    bool operator==(const ColorReference&) const = default;
};

constexpr auto variantCases(std::type_identity<ColorReference>) {
    return std::array<std::string_view, 2>{"rgb", "scheme"};
}

}  // namespace PresentationModel

template <>
struct std::hash<PresentationModel::SchemeColorName> {
    std::size_t operator()(const PresentationModel::SchemeColorName& value) const { return value.hash(); }
};
