#pragma once
// A colour as the source presentation wrote it: six hex digits, a scheme
// colour name, or a base colour with an ordered list of transforms. Nothing is
// converted or checked when a colour is stored; an unknown transform or a
// malformed hex text is a legal value, kept so that a writer can put it back.
// Turning a colour into components is ColorResolver's job.
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// One transform element of a colour ("alpha", "alphaMod", "lumMod" ...).
struct ColorTransform {
    CanonicalText name;                    // local name of the transform element
    std::optional<CanonicalText> value{};  // as written: thousandths of a percent, or a number and "%"
    CanonicalText namespaceURI;            // namespace of the transform element

    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

/// The colour before its transforms.
struct ColorBase {
    struct SRGB {
        static constexpr std::string_view caseName = "sRGB";
        CanonicalText hex;  // six hex digits, letter case as read
        friend bool operator==(const SRGB&, const SRGB&) = default;
    };
    struct Scheme {
        static constexpr std::string_view caseName = "scheme";
        CanonicalText name;
        friend bool operator==(const Scheme&, const Scheme&) = default;
    };
    /// An operating-system colour by its name; `fallback` keeps the last
    /// computed value the source stored beside it.
    struct System {
        static constexpr std::string_view caseName = "system";
        CanonicalText name;
        std::optional<CanonicalText> fallback{};
        friend bool operator==(const System&, const System&) = default;
    };
    /// Components as fractions, 1 meaning 100 %.
    struct SCRGB {
        static constexpr std::string_view caseName = "scRGB";
        double red = 0;
        double green = 0;
        double blue = 0;
        friend bool operator==(const SCRGB&, const SCRGB&) = default;
    };
    /// Hue in degrees; saturation and luminance as fractions.
    struct HSL {
        static constexpr std::string_view caseName = "hsl";
        double hue = 0;
        double saturation = 0;
        double luminance = 0;
        friend bool operator==(const HSL&, const HSL&) = default;
    };
    struct Preset {
        static constexpr std::string_view caseName = "preset";
        CanonicalText name;
        friend bool operator==(const Preset&, const Preset&) = default;
    };

    std::variant<SRGB, Scheme, System, SCRGB, HSL, Preset> payload;

    static ColorBase sRGB(CanonicalText hex) { return {SRGB{std::move(hex)}}; }
    static ColorBase scheme(CanonicalText name) { return {Scheme{std::move(name)}}; }
    static ColorBase system(CanonicalText name, std::optional<CanonicalText> fallback = std::nullopt) {
        return {System{std::move(name), std::move(fallback)}};
    }
    static ColorBase scRGB(double red, double green, double blue) { return {SCRGB{red, green, blue}}; }
    static ColorBase hsl(double hue, double saturation, double luminance) { return {HSL{hue, saturation, luminance}}; }
    static ColorBase preset(CanonicalText name) { return {Preset{std::move(name)}}; }

    friend bool operator==(const ColorBase&, const ColorBase&) = default;
};

struct ColorValue {
    ColorBase base;
    std::vector<ColorTransform> transforms{};  // source order, kept whether evaluable or not

    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

struct Color {
    struct RGB {
        static constexpr std::string_view caseName = "rgb";
        CanonicalText hex;  // six hex digits without "#", letter case as read
        friend bool operator==(const RGB&, const RGB&) = default;
    };
    /// A theme slot ("accent1"), a name the colour map translates ("bg1") or "phClr".
    struct Theme {
        static constexpr std::string_view caseName = "theme";
        CanonicalText name;
        friend bool operator==(const Theme&, const Theme&) = default;
    };
    struct Value {
        static constexpr std::string_view caseName = "value";
        ColorValue value;
        friend bool operator==(const Value&, const Value&) = default;
    };

    std::variant<RGB, Theme, Value> payload;

    static Color rgb(CanonicalText hex) { return {RGB{std::move(hex)}}; }
    static Color theme(CanonicalText name) { return {Theme{std::move(name)}}; }
    static Color value(ColorValue value) { return {Value{std::move(value)}}; }

    static const Color black;  // rgb "000000"
    static const Color white;  // rgb "FFFFFF"
    static const Color blue;   // rgb "2364AA"

    friend bool operator==(const Color&, const Color&) = default;
};

/// A theme part's colour scheme: slot name ("dk1", "accent1" ...) to colour.
using ThemeColors = std::map<CanonicalText, Color>;
/// Names content uses mapped to theme slots ("bg1" to "lt1").
using ColorMap = std::map<CanonicalText, CanonicalText>;

JSONValue encodeJSON(const ColorTransform& transform);
JSONValue encodeJSON(const ColorBase& base);
JSONValue encodeJSON(const ColorValue& value);
JSONValue encodeJSON(const Color& color);

/// The objects with exactly one case key fail with "Invalid number of keys
/// found, expected one." when they have none or several.
template <>
ColorTransform decodeJSON<ColorTransform>(const JSONValue& json);
template <>
ColorBase decodeJSON<ColorBase>(const JSONValue& json);
template <>
ColorValue decodeJSON<ColorValue>(const JSONValue& json);
template <>
Color decodeJSON<Color>(const JSONValue& json);

}  // namespace SlideCore
