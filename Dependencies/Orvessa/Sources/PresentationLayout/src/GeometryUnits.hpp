#pragma once
// DrawingML's length and angle units and the limits the geometry code holds results to.
#include <numbers>

namespace Orvessa::PresentationLayout {

/// Lengths are English Metric Units: 12,700 to the point.
inline constexpr double emuPerPoint = 12'700;

/// Angles are 60,000ths of a degree: 21,600,000 is a full turn.
inline constexpr double fullTurnAngle = 21'600'000;
inline constexpr double radiansPerAngleUnit = std::numbers::pi / 10'800'000;

/// No coordinate or rectangle edge in points may lie further from the origin.
inline constexpr double maxPointMagnitude = 1'000'000;

}  // namespace Orvessa::PresentationLayout
