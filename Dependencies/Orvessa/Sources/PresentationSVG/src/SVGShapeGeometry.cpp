/*
 * Builds the outline of one shape element as path commands, in user units, from its attributes.
 * The entry `outline` picks a helper by element name, and the helpers resolve lengths through
 * `length`, where a percentage needs the viewport side or diagonal it refers to. Shapes without
 * extent come back as an empty list, while negative sizes and radii throw. `pathLengthBound` works
 * on finished commands and measures them without flattening curves. The functions keep no state
 * between calls; only the notices passed in are changed.
 */
#include "SVGShapeGeometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <Orvessa/PresentationSVG/SVGImageError.hpp>

#include "SVGNumbers.hpp"
#include "SVGPathParser.hpp"

namespace Orvessa::PresentationSVG::SVGShapeGeometry {
namespace {

using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;
using Commands = std::vector<LayoutPathCommand>;

// Handle length of a cubic quarter arc as a share of the radius, 4/3 · (√2 − 1). A radius of 100
// puts each control point about 55.23 from its end point, along the tangent.
constexpr double curve = 0.5522847498307936;
constexpr double squareRootOfTwo = 1.4142135623730951;

struct Unit {
    std::string_view suffix;
    double factor;  // 0 for a percentage
};

// No suffix here is the ending of another, so the search order does not affect the result. The
// absolute units follow 96 user units per inch, which makes a point 96 / 72. The 0 of the
// percentage is a marker that `length` replaces, not a factor to multiply with.
constexpr std::array<Unit, 7> units{{
    {"px", 1},
    {"pt", 1.3333333333333333},
    {"pc", 16},
    {"in", 96},
    {"cm", 37.79527559055118},
    {"mm", 3.7795275590551185},
    {"%", 0},
}};

constexpr const char* arcNotice = "SVGの楕円弧は90度以下のcubic Bezier区間で近似します。";

const std::string* attribute(const Platform::XMLAttributes& attributes, std::string_view name) {
    return Platform::findAttribute(attributes, name);
}

// Only an absent attribute becomes 0; one that is present is still parsed, so its errors are not
// hidden by the default.
double lengthOr0(const Platform::XMLAttributes& attributes, std::string_view name, double reference) {
    return length(attribute(attributes, name), reference).value_or(0);
}

// A missing `d` is parsed as empty text. The arc flag is asked for after `parse`, since it depends
// on the commands read, and its notice does not request the raster fallback.
Commands pathOutline(const Platform::XMLAttributes& attributes, std::int64_t budget, SVGNotices& notices) {
    const std::string* data = attribute(attributes, "d");
    SVGPathParser parser(data ? std::string_view(*data) : std::string_view(), budget);
    Commands commands = parser.parse();
    if (parser.usedArc()) notices.add(arcNotice, false);
    return commands;
}

Commands pointsOutline(const Platform::XMLAttributes& attributes, bool closed, std::int64_t budget) {
    const std::string* points = attribute(attributes, "points");
    const std::vector<double> numbers = SVGNumbers::list(points ? std::string_view(*points) : std::string_view());
    if (numbers.size() % 2 != 0) throw SVGImageError::invalidGeometry("points");
    // The budget counts points while the list holds two numbers for each, so a budget of 3 admits
    // 6 numbers. Doubling as floating point cannot overflow the integer type.
    if (static_cast<double>(numbers.size()) > 2.0 * static_cast<double>(budget)) {
        throw SVGImageError::limitExceeded("points");
    }
    Commands commands;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        const LayoutPoint point{numbers[i], numbers[i + 1]};
        commands.push_back(i == 0 ? LayoutPathCommand::move(point) : LayoutPathCommand::line(point));
    }
    if (closed && !commands.empty()) commands.push_back(LayoutPathCommand::close());
    return commands;
}

Commands rectOutline(const Platform::XMLAttributes& attributes, const LayoutSize& viewport) {
    const double x = lengthOr0(attributes, "x", viewport.width);
    const double y = lengthOr0(attributes, "y", viewport.height);
    const double w = lengthOr0(attributes, "width", viewport.width);
    const double h = lengthOr0(attributes, "height", viewport.height);
    if (w < 0 || h < 0) throw SVGImageError::invalidGeometry("rect");
    // A side of zero draws nothing and returns before the radii are read, whereas a negative side
    // is an error.
    if (w == 0 || h == 0) return {};
    // The radii stay optional here because an absent one copies the other, which a default of 0
    // would prevent.
    const std::optional<double> givenRX = length(attribute(attributes, "rx"), viewport.width);
    const std::optional<double> givenRY = length(attribute(attributes, "ry"), viewport.height);
    double rx = givenRX ? *givenRX : givenRY.value_or(0);
    double ry = givenRY ? *givenRY : rx;
    if (rx < 0 || ry < 0) throw SVGImageError::invalidGeometry("rect radius");
    // Clamping must follow the copying. With w = 10, h = 100 and only rx = 20 given, ry becomes 20
    // and rx is then cut to 5; clamping first would have left ry at 5 as well.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx == 0 || ry == 0) {
        return {LayoutPathCommand::move({x, y}), LayoutPathCommand::line({x + w, y}),
                LayoutPathCommand::line({x + w, y + h}), LayoutPathCommand::line({x, y + h}),
                LayoutPathCommand::close()};
    }
    // The rounded outline starts right of the top left corner and runs along the top, right,
    // bottom and left sides, with one cubic at each corner. When a radius is half its side, the
    // straight line between two corners has zero length.
    const double kx = curve * rx;
    const double ky = curve * ry;
    return {
        LayoutPathCommand::move({x + rx, y}),
        LayoutPathCommand::line({x + w - rx, y}),
        LayoutPathCommand::cubic({x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry}),
        LayoutPathCommand::line({x + w, y + h - ry}),
        LayoutPathCommand::cubic({x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h}),
        LayoutPathCommand::line({x + rx, y + h}),
        LayoutPathCommand::cubic({x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry}),
        LayoutPathCommand::line({x, y + ry}),
        LayoutPathCommand::cubic({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y}),
        LayoutPathCommand::close(),
    };
}

// Four cubics run from the rightmost point through cy + ry, the leftmost point and cy − ry back to
// the start. Each joint has its handles on one tangent, which keeps the curve smooth there. A zero
// radius gives an empty outline.
Commands ellipseOutline(double cx, double cy, double rx, double ry) {
    if (rx < 0 || ry < 0) throw SVGImageError::invalidGeometry("ellipse radius");
    if (rx == 0 || ry == 0) return {};
    const double kx = curve * rx;
    const double ky = curve * ry;
    return {
        LayoutPathCommand::move({cx + rx, cy}),
        LayoutPathCommand::cubic({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}),
        LayoutPathCommand::cubic({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy}),
        LayoutPathCommand::cubic({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}),
        LayoutPathCommand::cubic({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}),
        LayoutPathCommand::close(),
    };
}

double distance(LayoutPoint from, LayoutPoint to) {
    return std::hypot(to.x - from.x, to.y - from.y);
}

}  // namespace

// The first matching suffix is cut off and the rest must be a number. With a reference of 300,
// "50%" becomes 50 · 3 = 150; "2in" is 192 whatever the reference. Text without a listed suffix
// keeps factor 1.
std::optional<double> length(const std::string* text, double reference) {
    if (text == nullptr) return std::nullopt;
    std::string_view value = trimmedWhiteSpace(*text);
    double factor = 1;
    for (const Unit& unit : units) {
        if (value.ends_with(unit.suffix)) {
            value.remove_suffix(unit.suffix.size());
            factor = unit.factor == 0 ? reference / 100 : unit.factor;
            break;
        }
    }
    return SVGNumbers::single(value) * factor;
}

// The division makes a square viewport yield its own side: 100 by 100 gives 100. A viewport of 300
// by 150 gives about 237.17.
double diagonalReference(const LayoutSize& viewport) {
    return std::hypot(viewport.width, viewport.height) / squareRootOfTwo;
}

Commands outline(std::string_view name, const Platform::XMLAttributes& attributes, const LayoutSize& viewport,
                 std::int64_t budget, SVGNotices& notices) {
    if (name == "path") return pathOutline(attributes, budget, notices);
    if (name == "line") {
        return {LayoutPathCommand::move(
                    {lengthOr0(attributes, "x1", viewport.width), lengthOr0(attributes, "y1", viewport.height)}),
                LayoutPathCommand::line(
                    {lengthOr0(attributes, "x2", viewport.width), lengthOr0(attributes, "y2", viewport.height)})};
    }
    if (name == "polyline" || name == "polygon") return pointsOutline(attributes, name == "polygon", budget);
    if (name == "rect") return rectOutline(attributes, viewport);
    const double cx = lengthOr0(attributes, "cx", viewport.width);
    const double cy = lengthOr0(attributes, "cy", viewport.height);
    if (name == "circle") {
        const double r = lengthOr0(attributes, "r", diagonalReference(viewport));
        return ellipseOutline(cx, cy, r, r);
    }
    if (name == "ellipse") {
        return ellipseOutline(cx, cy, lengthOr0(attributes, "rx", viewport.width),
                              lengthOr0(attributes, "ry", viewport.height));
    }
    return {};
}

// A Bezier curve is never longer than the polygon through its control points, so summing those
// segments bounds the length from above. `current` is the pen position and `start` the point a
// close returns to. Moving to (0, 0), lines to (3, 0) and (3, 4) and a close add 3 + 4 + 5 = 12.
double pathLengthBound(const Commands& commands) {
    LayoutPoint current{};
    LayoutPoint start{};
    double sum = 0;
    for (const LayoutPathCommand& command : commands) {
        std::visit(
            [&](const auto& value) {
                using Case = std::decay_t<decltype(value)>;
                // A move adds no length, but it must reset `start`, or a later close would measure
                // back to the previous subpath.
                if constexpr (std::is_same_v<Case, LayoutPathCommand::Move>) {
                    current = start = value.point;
                } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Line>) {
                    sum += distance(current, value.point);
                    current = value.point;
                } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Quadratic>) {
                    sum += distance(current, value.control) + distance(value.control, value.end);
                    current = value.end;
                } else if constexpr (std::is_same_v<Case, LayoutPathCommand::Cubic>) {
                    sum += distance(current, value.control1) + distance(value.control1, value.control2) +
                           distance(value.control2, value.end);
                    current = value.end;
                } else {
                    sum += distance(current, start);
                    current = start;
                }
            },
            command.value);
    }
    // Finite coordinates can still overflow the sum, so the total is checked once at the end; NaN
    // is caught too.
    if (!std::isfinite(sum)) throw SVGImageError::invalidGeometry("パス長");
    return sum;
}

}  // namespace Orvessa::PresentationSVG::SVGShapeGeometry
