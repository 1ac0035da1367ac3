#pragma once
// An element's visual effects as the source wrote them, given directly, by
// reference to one of the theme's effect styles, or both. The outer shadow is
// the one effect understood in detail; any other effect is kept by name with
// its markup so nothing is lost. Every field is optional: absent means the
// source did not give it, and the model supplies no defaults.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// An index into one of the theme's style lists, with the colour given with it.
struct StyleReference {
    std::optional<std::int64_t> index{};  // as written
    std::optional<Color> color{};

    friend bool operator==(const StyleReference&, const StyleReference&) = default;
};

struct OuterShadow {
    std::optional<double> blurRadius{};  // points
    std::optional<double> distance{};    // points
    std::optional<double> direction{};   // degrees
    std::optional<double> scaleX{};      // fraction, 1 meaning 100 %
    std::optional<double> scaleY{};
    std::optional<double> skewX{};  // degrees
    std::optional<double> skewY{};
    std::optional<CanonicalText> alignment{};  // as written
    std::optional<bool> rotateWithShape{};
    std::optional<Color> color{};

    friend bool operator==(const OuterShadow&, const OuterShadow&) = default;
};

struct VisualEffect {
    struct Shadow {
        static constexpr std::string_view caseName = "outerShadow";
        OuterShadow shadow;
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };
    /// Any other effect: its element's local name and markup, unchanged.
    struct Unsupported {
        static constexpr std::string_view caseName = "unsupported";
        CanonicalText name;
        CanonicalText xml;
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };

    std::variant<Shadow, Unsupported> payload;

    static VisualEffect outerShadow(OuterShadow shadow) { return {Shadow{std::move(shadow)}}; }
    static VisualEffect unsupported(CanonicalText name, CanonicalText xml) {
        return {Unsupported{std::move(name), std::move(xml)}};
    }

    friend bool operator==(const VisualEffect&, const VisualEffect&) = default;
};

struct ElementEffects {
    /// Source order; absent when the element has no effect list (an empty
    /// list is a different, legal value).
    std::optional<std::vector<VisualEffect>> direct{};
    std::optional<StyleReference> reference{};

    friend bool operator==(const ElementEffects&, const ElementEffects&) = default;
};

JSONValue encodeJSON(const StyleReference& reference);
JSONValue encodeJSON(const OuterShadow& shadow);
JSONValue encodeJSON(const VisualEffect& effect);
JSONValue encodeJSON(const ElementEffects& effects);

template <>
StyleReference decodeJSON<StyleReference>(const JSONValue& json);
template <>
OuterShadow decodeJSON<OuterShadow>(const JSONValue& json);
/// Exactly one case key, else "Invalid number of keys found, expected one.".
template <>
VisualEffect decodeJSON<VisualEffect>(const JSONValue& json);
template <>
ElementEffects decodeJSON<ElementEffects>(const JSONValue& json);

}  // namespace SlideCore
