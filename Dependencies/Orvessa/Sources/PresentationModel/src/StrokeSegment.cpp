/*
 * Measures, cuts and flattens the lines, quadratics and cubics of a stroked path, each held as a
 * control polygon. Repeated interpolation between neighbouring control points does the cutting and
 * sampling, and lengths and parameters are read off the sampled chords. Flattening raises curves
 * to cubics and halves them until each piece is flat, and the segments of one call draw on a
 * single point budget.
 */
#include "StrokeSegment.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Orvessa::PresentationModel::LineStrokeGeometry {
namespace {

/// Chords a curve is measured by.
constexpr int curveChords = 32;
/// Output units a flattened curve may stray from its chords.
constexpr double flatnessTolerance = 0.06;
constexpr int maxSubdivisionDepth = 16;

LayoutPoint lerp(LayoutPoint a, LayoutPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double distance(LayoutPoint a, LayoutPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool isFinite(LayoutPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// The cubic drawing the same curve as a segment of three or four points.
std::array<LayoutPoint, 4> cubicOf(const StrokeSegment& segment) {
    if (segment.count == 4) return segment.points;
    const auto& p = segment.points;
    // Raising the degree puts each inner control point two thirds of the way from an end to the
    // quadratic's control point: 0, 3, 6 becomes 0, 2, 4, 6.
    constexpr double twoThirds = 2.0 / 3.0;
    return {p[0], lerp(p[0], p[1], twoThirds), lerp(p[2], p[1], twoThirds), p[2]};
}

class Flattener {
public:
    // Only the lengths of the transformed unit axes matter, as a translation cannot change
    // flatness. The origin goes in first and is not charged to the budget.
    Flattener(LayoutPoint origin, const LayoutTransform& transform, long budget)
        : sx_(std::hypot(transform.a, transform.b)), sy_(std::hypot(transform.c, transform.d)), budget_(budget) {
        points.push_back(origin);
    }

    bool add(const StrokeSegment& segment) {
        for (int i = 0; i < segment.count; ++i) {
            if (!isFinite(segment.points[i])) return false;
        }
        // The first point is not appended, so a segment has to begin where the list ends.
        if (!segment.isCurve()) return append(segment.last());
        StrokeSegment cubic{cubicOf(segment), 4};
        return addCurve(cubic, 0);
    }

    long spent() const { return static_cast<long>(points.size()) - 1; }

    std::vector<LayoutPoint> points;

private:
    bool append(LayoutPoint point) {
        if (spent() >= budget_) return false;
        points.push_back(point);
        return true;
    }

    // Takes the second differences of the control points, which are zero when the points are
    // evenly spaced on a line. Halving a curve cuts them to at most a quarter: 0.8 falls to 0.2,
    // then 0.05, so two levels suffice.
    bool isFlat(const StrokeSegment& cubic) const {
        const auto [p0, p1, p2, p3] = cubic.points;
        const double deviation =
            std::max({std::abs(sx_ * (p0.x - 2 * p1.x + p2.x)), std::abs(sy_ * (p0.y - 2 * p1.y + p2.y)),
                      std::abs(sx_ * (p1.x - 2 * p2.x + p3.x)), std::abs(sy_ * (p1.y - 2 * p2.y + p3.y))});
        return std::isfinite(deviation) && deviation <= flatnessTolerance;
    }

    bool addCurve(const StrokeSegment& cubic, int depth) {
        // Flatness is tested before the limits, so a flat piece at depth 16 still counts.
        if (isFlat(cubic)) return append(cubic.last());
        if (depth >= maxSubdivisionDepth || spent() >= budget_) return false;
        const auto [before, after] = cubic.split(0.5);
        // The earlier half goes first to keep the points in path order, and a failure there skips
        // the later half.
        return addCurve(before, depth + 1) && addCurve(after, depth + 1);
    }

    double sx_;
    double sy_;
    long budget_;
};

}  // namespace

bool isSamePoint(LayoutPoint a, LayoutPoint b) {
    return distance(a, b) < samePointDistance;
}

std::optional<StrokeSegment> StrokeSegment::make(LayoutPoint current, const LayoutPathCommand& command) {
    return std::visit(
        [&](const auto& c) -> std::optional<StrokeSegment> {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, LayoutPathCommand::Line>) {
                return StrokeSegment{{current, c.point}, 2};
            } else if constexpr (std::is_same_v<C, LayoutPathCommand::Quadratic>) {
                return StrokeSegment{{current, c.control, c.end}, 3};
            } else if constexpr (std::is_same_v<C, LayoutPathCommand::Cubic>) {
                return StrokeSegment{{current, c.control1, c.control2, c.end}, 4};
            } else {
                return std::nullopt;
            }
        },
        command.value);
}

LayoutPathCommand StrokeSegment::command() const {
    if (count == 4) return LayoutPathCommand::cubic(points[1], points[2], points[3]);
    if (count == 3) return LayoutPathCommand::quadratic(points[1], points[2]);
    return LayoutPathCommand::line(points[1]);
}

// Each level yields one more point of both halves: its first point belongs to the part before, its
// last to the part after. For a quadratic 0, 4, 4 at 0.5 the levels are 2, 4 and then 3, giving 0,
// 2, 3 and 3, 4, 4.
std::pair<StrokeSegment, StrokeSegment> StrokeSegment::split(double t) const {
    StrokeSegment before{{}, count};
    StrokeSegment after{{}, count};
    std::array<LayoutPoint, 4> level = points;
    before.points[0] = points[0];
    after.points[count - 1] = points[count - 1];
    for (int size = count - 1; size >= 1; --size) {
        for (int i = 0; i < size; ++i) level[i] = lerp(level[i], level[i + 1], t);
        before.points[count - size] = level[0];
        after.points[size - 1] = level[size - 1];
    }
    return {before, after};
}

std::vector<LayoutPoint> StrokeSegment::samples() const {
    if (!isCurve()) return {points[0], points[1]};
    std::vector<LayoutPoint> result;
    result.reserve(curveChords + 1);
    for (int k = 0; k <= curveChords; ++k) {
        // The last level of de Casteljau's construction is the point at t.
        std::array<LayoutPoint, 4> level = points;
        const double t = static_cast<double>(k) / curveChords;
        for (int size = count - 1; size >= 1; --size) {
            for (int i = 0; i < size; ++i) level[i] = lerp(level[i], level[i + 1], t);
        }
        result.push_back(level[0]);
    }
    return result;
}

double StrokeSegment::length() const {
    const std::vector<LayoutPoint> sampled = samples();
    double total = 0;
    for (std::size_t i = 1; i < sampled.size(); ++i) total += distance(sampled[i - 1], sampled[i]);
    return total;
}

// Needs no sampling; it equals the length of a line and bounds that of a curve from above.
double StrokeSegment::controlPolygonLength() const {
    double total = 0;
    for (int i = 1; i < count; ++i) total += distance(points[i - 1], points[i]);
    return total;
}

double StrokeSegment::parameter(double target) const {
    const std::vector<LayoutPoint> sampled = samples();
    const double chords = static_cast<double>(sampled.size() - 1);
    double before = 0;
    for (std::size_t i = 1; i < sampled.size(); ++i) {
        const double chord = distance(sampled[i - 1], sampled[i]);
        // A chord of zero length would divide by zero below.
        if (chord == 0) continue;
        // Interpolates inside the chord that reaches the target: with 9 units before the eighth
        // chord and that chord 2 long, a target of 10 gives (7 + 0.5) / 32.
        if (before + chord >= target) return (static_cast<double>(i - 1) + (target - before) / chord) / chords;
        before += chord;
    }
    return 1;
}

std::optional<std::vector<LayoutPoint>> flattened(const std::vector<StrokeSegment>& segments, LayoutPoint origin,
                                                  const LayoutTransform& transform, long& remainingPoints) {
    Flattener flattener(origin, transform, remainingPoints);
    for (const StrokeSegment& segment : segments) {
        if (!flattener.add(segment)) return std::nullopt;
    }
    remainingPoints -= flattener.spent();
    // A member of a local is not moved implicitly, so the explicit move avoids copying the list.
    return std::move(flattener.points);
}

}  // namespace Orvessa::PresentationModel::LineStrokeGeometry
