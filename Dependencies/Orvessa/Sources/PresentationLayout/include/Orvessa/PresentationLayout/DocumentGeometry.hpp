#pragma once
// The document model's geometry values that the geometry code reads: custom
// geometry as the source wrote it (coordinates, radii, angles and formulas
// stay text, a guide name or a number), and the rectangle of a text area.
// They mirror the document engine's own types field for field; once that
// engine provides them, these names become aliases of its types.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Orvessa::PresentationLayout {

/// A rectangle in points.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
};

struct GeometryPoint {
    std::string x;
    std::string y;

    bool operator==(const GeometryPoint&) const = default;
};

struct PathCommand {
    struct Move {
        GeometryPoint point;
        bool operator==(const Move&) const = default;
    };
    struct Line {
        GeometryPoint point;
        bool operator==(const Line&) const = default;
    };
    struct Quadratic {
        GeometryPoint control;
        GeometryPoint end;
        bool operator==(const Quadratic&) const = default;
    };
    struct Cubic {
        GeometryPoint control1;
        GeometryPoint control2;
        GeometryPoint end;
        bool operator==(const Cubic&) const = default;
    };
    /// An elliptical arc from the current point; angles in 60,000ths of a degree.
    struct Arc {
        std::string widthRadius;
        std::string heightRadius;
        std::string startAngle;
        std::string sweepAngle;
        bool operator==(const Arc&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };
    /// A source command none of the other cases can hold, by its XML text.
    struct Unsupported {
        std::string name;
        bool operator==(const Unsupported&) const = default;
    };
    using Case = std::variant<Move, Line, Quadratic, Cubic, Arc, Close, Unsupported>;

    Case value;

    PathCommand() = default;
    template <class C>
    requires std::is_constructible_v<Case, C> PathCommand(C command) : value(std::move(command)) {}

    bool operator==(const PathCommand&) const = default;
};

struct GeometryPath {
    std::optional<double> width{};
    std::optional<double> height{};
    std::optional<std::string> fillMode{};
    std::optional<bool> stroke{};
    std::optional<bool> extrusionOK{};
    std::vector<PathCommand> commands{};

    bool operator==(const GeometryPath&) const = default;
};

/// A named formula; also the form of an element's adjust-value overrides.
struct GeometryGuide {
    std::string name;
    std::string formula;

    bool operator==(const GeometryGuide&) const = default;
};

struct CustomGeometry {
    std::vector<GeometryPath> paths{};
    std::vector<GeometryGuide> guides{};
    std::vector<GeometryGuide> adjustments{};
    /// The source geometry element as XML text; empty when there is none.
    std::string rawXML{};

    bool operator==(const CustomGeometry&) const = default;
};

}  // namespace Orvessa::PresentationLayout
