#pragma once
// How an area is painted: explicitly not at all, one colour, a gradient, a
// preset two-colour pattern or a picture. Plain data as the source wrote it;
// the rich fills keep their whole source element (rawXML) for the details the
// fields do not cover. Where a fill is optional, absent means "not specified
// here, inherit", while Fill::none says "not painted".
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PartReference.hpp>

namespace SlideCore {

struct GradientStop {
    double position = 0;  // 0 at the start, 1 at the end
    Color color;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct GradientFill {
    std::vector<GradientStop> stops{};  // source order, not sorted; may be empty
    std::optional<double> angle{};      // degrees of a linear gradient
    std::optional<bool> scaled{};
    std::optional<CanonicalText> path{};  // kind of a path gradient, as written
    std::optional<CanonicalText> flip{};  // tile flip mode, as written
    std::optional<bool> rotateWithShape{};
    CanonicalText rawXML;

    friend bool operator==(const GradientFill&, const GradientFill&) = default;
};

struct PatternFill {
    std::optional<CanonicalText> preset{};
    std::optional<Color> foreground{};
    std::optional<Color> background{};
    CanonicalText rawXML;

    friend bool operator==(const PatternFill&, const PatternFill&) = default;
};

/// How much of a picture is cut away at each edge, as fractions of its size
/// (1 meaning 100 %); an absent edge removes nothing.
struct ImageCrop {
    std::optional<double> top{};
    std::optional<double> left{};
    std::optional<double> bottom{};
    std::optional<double> right{};

    friend bool operator==(const ImageCrop&, const ImageCrop&) = default;
};

struct PictureFill {
    CanonicalText part;                    // the part whose relationships `image` names
    std::optional<PartReference> image{};  // absent when the source names no picture
    std::optional<ImageCrop> crop{};
    bool isTiled = false;  // false: stretched
    std::optional<bool> rotateWithShape{};
    CanonicalText rawXML;

    friend bool operator==(const PictureFill&, const PictureFill&) = default;
};

struct Fill {
    struct None {
        static constexpr std::string_view caseName = "none";
        friend bool operator==(const None&, const None&) = default;
    };
    struct Solid {
        static constexpr std::string_view caseName = "solid";
        Color color;
        friend bool operator==(const Solid&, const Solid&) = default;
    };
    struct Gradient {
        static constexpr std::string_view caseName = "gradient";
        GradientFill gradient;
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };
    struct Pattern {
        static constexpr std::string_view caseName = "pattern";
        PatternFill pattern;
        friend bool operator==(const Pattern&, const Pattern&) = default;
    };
    struct Picture {
        static constexpr std::string_view caseName = "picture";
        PictureFill picture;
        friend bool operator==(const Picture&, const Picture&) = default;
    };

    std::variant<None, Solid, Gradient, Pattern, Picture> payload;

    static Fill none() { return {None{}}; }
    static Fill solid(Color color) { return {Solid{std::move(color)}}; }
    static Fill gradient(GradientFill gradient) { return {Gradient{std::move(gradient)}}; }
    static Fill pattern(PatternFill pattern) { return {Pattern{std::move(pattern)}}; }
    static Fill picture(PictureFill picture) { return {Picture{std::move(picture)}}; }

    friend bool operator==(const Fill&, const Fill&) = default;
};

JSONValue encodeJSON(const GradientStop& stop);
JSONValue encodeJSON(const GradientFill& gradient);
JSONValue encodeJSON(const PatternFill& pattern);
JSONValue encodeJSON(const ImageCrop& crop);
JSONValue encodeJSON(const PictureFill& picture);
JSONValue encodeJSON(const Fill& fill);

template <>
GradientStop decodeJSON<GradientStop>(const JSONValue& json);
template <>
GradientFill decodeJSON<GradientFill>(const JSONValue& json);
template <>
PatternFill decodeJSON<PatternFill>(const JSONValue& json);
template <>
ImageCrop decodeJSON<ImageCrop>(const JSONValue& json);
template <>
PictureFill decodeJSON<PictureFill>(const JSONValue& json);
/// Exactly one case key, else "Invalid number of keys found, expected one.".
template <>
Fill decodeJSON<Fill>(const JSONValue& json);

}  // namespace SlideCore
