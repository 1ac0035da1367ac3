#pragma once
// One drawing command of a stroked subpath as its control polygon, with the
// measuring, cutting and flattening the stroke geometry needs.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel::LineStrokeGeometry {

/// Points closer than this, measured by hypot, are the same point.
inline constexpr double samePointDistance = 1e-6;

bool isSamePoint(LayoutPoint a, LayoutPoint b);

/// The current point before a command followed by the command's own points:
/// 2 points for a line, 3 for a quadratic, 4 for a cubic.
struct StrokeSegment {
    std::array<LayoutPoint, 4> points{};
    int count = 0;

    /// None for a move or a close.
    static std::optional<StrokeSegment> make(LayoutPoint current, const LayoutPathCommand& command);

    LayoutPoint first() const { return points[0]; }
    LayoutPoint last() const { return points[count - 1]; }
    bool isCurve() const { return count > 2; }

    /// The command that draws this segment from its first point.
    LayoutPathCommand command() const;

    /// De Casteljau subdivision at `t`: the part before and the part after.
    std::pair<StrokeSegment, StrokeSegment> split(double t) const;

    /// A line's exact length; a curve's as the sum of its 32 chords.
    double length() const;
    double controlPolygonLength() const;

    /// The parameter at which the chords reach `distance`; 1 when they never do.
    double parameter(double distance) const;

private:
    /// A line's two points; a curve's points at t = k/32 for k = 0 ... 32.
    std::vector<LayoutPoint> samples() const;
};

/// The segments as a polyline starting at `origin`, flat to 0.06 output units
/// under the linear part of `transform`. Each point appended costs one of
/// `remainingPoints`; nothing is spent when flattening fails. Fails on a
/// non-finite coordinate, an exhausted budget or a curve needing more than 16
/// levels of subdivision.
std::optional<std::vector<LayoutPoint>> flattened(const std::vector<StrokeSegment>& segments, LayoutPoint origin,
                                                  const LayoutTransform& transform, long& remainingPoints);

}  // namespace Orvessa::PresentationModel::LineStrokeGeometry
