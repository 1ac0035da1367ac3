#pragma once
// A shape outline described by the document itself: paths of drawing commands
// whose coordinates are numbers or guide names, with the guide and adjustment
// formulas those names refer to. Nothing is evaluated here; coordinates,
// radii, angles and formulas stay text exactly as written, so the same number
// written two ways makes two different points.
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct GeometryPoint {
    CanonicalText x;  // a number or a guide name
    CanonicalText y;

    friend bool operator==(const GeometryPoint&, const GeometryPoint&) = default;
};

struct PathCommand {
    struct Move {
        static constexpr std::string_view caseName = "move";
        GeometryPoint point;
        friend bool operator==(const Move&, const Move&) = default;
    };
    struct Line {
        static constexpr std::string_view caseName = "line";
        GeometryPoint point;
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Quadratic {
        static constexpr std::string_view caseName = "quadratic";
        GeometryPoint control;
        GeometryPoint end;
        friend bool operator==(const Quadratic&, const Quadratic&) = default;
    };
    struct Cubic {
        static constexpr std::string_view caseName = "cubic";
        GeometryPoint control1;
        GeometryPoint control2;
        GeometryPoint end;
        friend bool operator==(const Cubic&, const Cubic&) = default;
    };
    /// An elliptical arc from the current point; angles in 60000ths of a degree.
    struct Arc {
        static constexpr std::string_view caseName = "arc";
        CanonicalText widthRadius;
        CanonicalText heightRadius;
        CanonicalText startAngle;
        CanonicalText sweepAngle;
        friend bool operator==(const Arc&, const Arc&) = default;
    };
    struct Close {
        static constexpr std::string_view caseName = "close";
        friend bool operator==(const Close&, const Close&) = default;
    };
    /// A source command none of the cases can represent, as XML text.
    struct Unsupported {
        static constexpr std::string_view caseName = "unsupported";
        CanonicalText xml;
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };

    std::variant<Move, Line, Quadratic, Cubic, Arc, Close, Unsupported> payload;

    static PathCommand move(GeometryPoint point) { return {Move{std::move(point)}}; }
    static PathCommand line(GeometryPoint point) { return {Line{std::move(point)}}; }
    static PathCommand quadratic(GeometryPoint control, GeometryPoint end) {
        return {Quadratic{std::move(control), std::move(end)}};
    }
    static PathCommand cubic(GeometryPoint control1, GeometryPoint control2, GeometryPoint end) {
        return {Cubic{std::move(control1), std::move(control2), std::move(end)}};
    }
    static PathCommand arc(CanonicalText widthRadius, CanonicalText heightRadius, CanonicalText startAngle,
                           CanonicalText sweepAngle) {
        return {Arc{std::move(widthRadius), std::move(heightRadius), std::move(startAngle), std::move(sweepAngle)}};
    }
    static PathCommand close() { return {Close{}}; }
    static PathCommand unsupported(CanonicalText xml) { return {Unsupported{std::move(xml)}}; }

    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

struct GeometryPath {
    std::optional<double> width{};  // of the path's own coordinate space
    std::optional<double> height{};
    std::optional<CanonicalText> fillMode{};  // as written
    std::optional<bool> stroke{};
    std::optional<bool> extrusionOK{};
    std::vector<PathCommand> commands{};

    friend bool operator==(const GeometryPath&, const GeometryPath&) = default;
};

struct GeometryGuide {
    CanonicalText name;     // empty when the source has none
    CanonicalText formula;  // as written, not parsed

    friend bool operator==(const GeometryGuide&, const GeometryGuide&) = default;
};

struct CustomGeometry {
    std::vector<GeometryPath> paths{};
    std::vector<GeometryGuide> guides{};
    std::vector<GeometryGuide> adjustments{};
    CanonicalText rawXML;

    friend bool operator==(const CustomGeometry&, const CustomGeometry&) = default;
};

JSONValue encodeJSON(const GeometryPoint& point);
JSONValue encodeJSON(const PathCommand& command);
JSONValue encodeJSON(const GeometryPath& path);
JSONValue encodeJSON(const GeometryGuide& guide);
JSONValue encodeJSON(const CustomGeometry& geometry);

template <>
GeometryPoint decodeJSON<GeometryPoint>(const JSONValue& json);
/// Exactly one case key, else "Invalid number of keys found, expected one.".
template <>
PathCommand decodeJSON<PathCommand>(const JSONValue& json);
template <>
GeometryPath decodeJSON<GeometryPath>(const JSONValue& json);
template <>
GeometryGuide decodeJSON<GeometryGuide>(const JSONValue& json);
template <>
CustomGeometry decodeJSON<CustomGeometry>(const JSONValue& json);

}  // namespace SlideCore
