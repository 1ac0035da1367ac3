/*
 * Turns a custom geometry into drawable paths in the shape's own size. project() fills one table
 * of guide values, then projectPath() checks the coordinate area of a path and feeds its commands
 * in order to a PathProjection, which resolves operands through the table, scales the points and
 * replaces arcs with cubic curves. The current point stays in path units throughout, because arcs
 * are computed there before scaling. The table and its operation budget are shared by the whole
 * geometry, so many small paths can exhaust it just as one long path can.
 */
#include <Orvessa/PresentationLayout/DrawingPathProjector.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

#include "GeometryUnits.hpp"
#include "GuideEvaluation.hpp"

namespace Orvessa::PresentationLayout::DrawingPathProjector {

using SlideCore::CustomGeometry;
using SlideCore::GeometryGuide;
using SlideCore::GeometryPath;
using SlideCore::GeometryPoint;
using SlideCore::PathCommand;

namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;

// The fill modes accepted in a path; projectPath() refuses other text, while an absent mode is
// allowed.
constexpr std::array<std::string_view, 6> fillModes{"norm", "none", "darken", "darkenLess", "lighten", "lightenLess"};

/// One cubic Bézier piece of an arc, in the path's own units.
struct ArcCurve {
    // The two control points, then the end point. The start is not stored, since it is the end of
    // the piece before or the current point.
    LayoutPoint a;
    LayoutPoint b;
    LayoutPoint end;
};

/// The cubic pieces (at most four, none beyond a quarter turn) of the
/// elliptical arc that starts at `from` on the ellipse of radii rx and ry at
/// the visual angle `angle` and sweeps `sweep` (60,000ths of a degree).
std::vector<ArcCurve> arc(LayoutPoint from, double rx, double ry, double angle, double sweep) {
    // A sweep beyond one full turn in either direction is refused, which also bounds the number of
    // pieces.
    if (rx < 0 || ry < 0 || std::fabs(sweep) > fullTurnAngle) {
        throw GeometryProjectionError("自由曲線の円弧半径または角度が不正・上限外です。");
    }
    // Nothing to draw: the caller gets no pieces, so its current point stays where it was. This
    // must precede the next check, which would refuse a zero sweep with one zero radius.
    if (sweep == 0 || (rx == 0 && ry == 0)) return {};
    if (rx == 0 || ry == 0) throw GeometryProjectionError("片側の半径が0の円弧は未対応です。");

    constexpr double pi = std::numbers::pi;
    // The start angle may be any number of turns, so it is reduced to less than one turn before
    // the trigonometry.
    const double phi1 = std::fmod(angle, fullTurnAngle) * radiansPerAngleUnit;
    const double phi2 = phi1 + sweep * radiansPerAngleUnit;
    // The angles are visual; the ellipse's parametric angles differ unless it is a circle.
    const double theta1 = std::atan2(rx * std::sin(phi1), ry * std::cos(phi1));
    // atan2 returns angles from -π to π, so theta2 may lie on the wrong side of theta1. For a
    // circle starting at 0 and sweeping 270 degrees it comes out as -π/2, and the loop below adds
    // a turn to reach 3π/2.
    double theta2 = std::atan2(rx * std::sin(phi2), ry * std::cos(phi2));
    if (sweep > 0) {
        while (theta1 >= theta2) theta2 += 2 * pi;
    } else {
        while (theta1 <= theta2) theta2 -= 2 * pi;
    }
    // After a full turn both angles agree up to rounding, so their difference could come out near
    // zero. The turn is set outright, with the sign of the sweep.
    const double delta = std::fabs(sweep) == fullTurnAngle ? std::copysign(2 * pi, sweep) : theta2 - theta1;

    // A 120 degree arc of a circle needs ceil(120 / 90) = 2 pieces of 60 degrees. The minimum of 1
    // keeps the division below valid.
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (pi / 2))));
    const double step = delta / count;
    // The usual handle length for a cubic that approximates a circular arc, as a fraction of the
    // radius: about 0.357 for a 60 degree piece. It is negative for a negative step, which turns
    // the handles the other way.
    const double kappa = 4.0 / 3.0 * std::tan(step / 4);
    // The ellipse is placed so that the current point lies on it at theta1. With both radii 10,
    // angle 0 and a start at (10, 0), the centre is (0, 0).
    const LayoutPoint centre{from.x - rx * std::cos(theta1), from.y - ry * std::sin(theta1)};
    std::vector<ArcCurve> curves;
    curves.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        // Computed from j rather than summed up, so rounding errors do not build up from piece to
        // piece.
        const double alpha = theta1 + j * step;
        const double beta = alpha + step;
        curves.push_back(ArcCurve{
            {centre.x + rx * (std::cos(alpha) - kappa * std::sin(alpha)),
             centre.y + ry * (std::sin(alpha) + kappa * std::cos(alpha))},
            {centre.x + rx * (std::cos(beta) + kappa * std::sin(beta)),
             centre.y + ry * (std::sin(beta) - kappa * std::cos(beta))},
            {centre.x + rx * std::cos(beta), centre.y + ry * std::sin(beta)},
        });
    }
    return curves;
}

/// Projects the commands of one path, keeping the current point and the
/// subpath start in the path's own units.
class PathProjection {
public:
    PathProjection(DrawingGuideValues& values, LayoutSize pathSize, LayoutSize shapeSize)
        : values_(values), pathSize_(pathSize), shapeSize_(shapeSize) {}

    void add(const PathCommand& command) {
        // A command costs one operation on top of its operands, so even a run of closes is
        // bounded.
        values_.spendOperation();
        std::visit([this](const auto& c) { add(c); }, command.payload);
    }

    std::vector<LayoutPathCommand> commands;

private:
    void add(const PathCommand::Move& move) {
        const LayoutPoint p = resolved(move.point);
        commands.push_back(LayoutPathCommand::move(scaled(p)));
        // Both are kept unscaled: later arcs work in path units, and a close returns to start_.
        current_ = start_ = p;
        moved_ = true;
    }
    void add(const PathCommand::Line& line) {
        requireCurrentPoint("自由曲線のmove前にlineがあります。");
        const LayoutPoint p = resolved(line.point);
        commands.push_back(LayoutPathCommand::line(scaled(p)));
        current_ = p;
    }
    void add(const PathCommand::Quadratic& curve) {
        requireCurrentPoint("自由曲線のmove前にcurveがあります。");
        const LayoutPoint control = resolved(curve.control);
        const LayoutPoint end = resolved(curve.end);
        const LayoutPoint scaledControl = scaled(control);
        commands.push_back(LayoutPathCommand::quadratic(scaledControl, scaled(end)));
        current_ = end;
    }
    void add(const PathCommand::Cubic& curve) {
        requireCurrentPoint("自由曲線のmove前にcurveがあります。");
        const LayoutPoint control1 = resolved(curve.control1);
        const LayoutPoint control2 = resolved(curve.control2);
        const LayoutPoint end = resolved(curve.end);
        const LayoutPoint scaled1 = scaled(control1);
        const LayoutPoint scaled2 = scaled(control2);
        commands.push_back(LayoutPathCommand::cubic(scaled1, scaled2, scaled(end)));
        current_ = end;
    }
    void add(const PathCommand::Arc& command) {
        requireCurrentPoint("自由曲線のmove前にarcがあります。");
        const double rx = values_.operand(command.widthRadius);
        const double ry = values_.operand(command.heightRadius);
        const double angle = values_.operand(command.startAngle);
        const double sweep = values_.operand(command.sweepAngle);
        for (const ArcCurve& curve : arc(current_, rx, ry, angle, sweep)) {
            values_.spendOperation();
            const LayoutPoint a = scaled(curve.a);
            const LayoutPoint b = scaled(curve.b);
            commands.push_back(LayoutPathCommand::cubic(a, b, scaled(curve.end)));
            // Set for each piece, so the next command continues from the arc's computed end point.
            current_ = curve.end;
        }
    }
    void add(const PathCommand::Close&) {
        if (!moved_) throw GeometryProjectionError("自由曲線のmove前にcloseがあります。");
        commands.push_back(LayoutPathCommand::close());
        // moved_ stays true, so a line may follow a close without a new move and starts at the
        // subpath start.
        current_ = start_;
    }
    void add(const PathCommand::Unsupported& command) {
        throw GeometryProjectionError("自由曲線の操作 " + command.xml.str() + " は未対応です。");
    }

    // A move sets the current point; a close keeps one (the subpath start).
    void requireCurrentPoint(const char* message) const {
        if (!moved_) throw GeometryProjectionError(message);
    }

    LayoutPoint resolved(const GeometryPoint& point) {
        const double x = values_.operand(point.x);
        return {x, values_.operand(point.y)};
    }

    LayoutPoint scaled(LayoutPoint point) const {
        // The path size must be positive, which projectPath() checks first. With a path width of
        // 100 and a shape width of 200, x = 50 becomes 100.
        const LayoutPoint result{point.x / pathSize_.width * shapeSize_.width,
                                 point.y / pathSize_.height * shapeSize_.height};
        const auto valid = [](double value) { return std::isfinite(value) && std::fabs(value) <= maxPointMagnitude; };
        if (!valid(result.x) || !valid(result.y)) {
            throw GeometryProjectionError("自由曲線の変換後座標が不正または上限外です。");
        }
        return result;
    }

    // A reference, so operations spent here count for the following paths too.
    DrawingGuideValues& values_;
    LayoutSize pathSize_;
    LayoutSize shapeSize_;
    LayoutPoint current_{};
    LayoutPoint start_{};
    bool moved_ = false;
};

LayoutPath projectPath(const GeometryPath& path, LayoutSize size, DrawingGuideValues& values) {
    values.spendOperation();
    // Without its own size a path uses the shape's size in EMU, the unit of the guide values, so a
    // point at "r" lands exactly on the right edge.
    const LayoutSize pathSize{path.width.value_or(size.width * DrawingGuideValues::emuPerPoint),
                              path.height.value_or(size.height * DrawingGuideValues::emuPerPoint)};
    const auto positive = [](double value) { return std::isfinite(value) && value > 0; };
    // scaled() divides by these sizes. A shape with a zero side is therefore refused here unless
    // the path states its own size for that side.
    if (!positive(pathSize.width) || !positive(pathSize.height)) {
        throw GeometryProjectionError("自由曲線の座標領域が不正です。");
    }
    if (path.fillMode &&
        std::find(fillModes.begin(), fillModes.end(), std::string_view(*path.fillMode)) == fillModes.end()) {
        throw GeometryProjectionError("自由曲線のfillモード " + path.fillMode->str() + " は未対応です。");
    }
    if (path.commands.empty()) throw GeometryProjectionError("自由曲線にmoveがありません。");
    PathProjection projection(values, pathSize, size);
    for (const PathCommand& command : path.commands) projection.add(command);
    // An absent fill mode differs from "none", so the path is filled; an absent stroke setting
    // means stroked.
    return LayoutPath{.commands = std::move(projection.commands),
                      .fill = path.fillMode != "none",
                      .stroke = path.stroke.value_or(true)};
}

}  // namespace

std::vector<LayoutPath> project(const CustomGeometry& geometry, LayoutSize size, std::int64_t maxOperations,
                                const std::vector<GeometryGuide>& presetAdjustments, bool trustedPreset) {
    // The order below matters: overrides replace declared adjust values before the guides are
    // declared, and the paths come last because their operands are looked up in the finished
    // table.
    DrawingGuideValues values(size, maxOperations);
    declareAdjustments(values, geometry.adjustments);
    applyOverrides(values, geometry.adjustments, presetAdjustments, "図形の調整値 ");
    declareGuides(values, geometry.guides, trustedPreset);
    if (geometry.paths.empty()) throw GeometryProjectionError("自由曲線にパスがありません。");
    std::vector<LayoutPath> paths;
    paths.reserve(geometry.paths.size());
    for (const GeometryPath& path : geometry.paths) paths.push_back(projectPath(path, size, values));
    return paths;
}

}  // namespace Orvessa::PresentationLayout::DrawingPathProjector
