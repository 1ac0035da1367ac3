#pragma once
// Turns DrawingML geometry (custom geometry of an element, or a preset's
// definition) into layout paths: absolute points in the shape's own space,
// with elliptical arcs replaced by cubic Bézier pieces. Every declaration,
// path, command, coordinate and arc piece spends the operation budget, so one
// shape's work is bounded whatever its source says. There is no partial
// result: the first failure throws GeometryProjectionError.
#include <cstdint>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationModel/LayoutPath.hpp>

namespace Orvessa::PresentationLayout {

namespace DrawingPathProjector {

/// `presetAdjustments` override adjust values the geometry declares.
/// `trustedPreset` lets a guide redefine an earlier or built-in name (the
/// standard's own definitions do); an element's own geometry may not.
std::vector<PresentationModel::LayoutPath> project(const SlideCore::CustomGeometry& geometry,
                                                   PresentationModel::LayoutSize size, std::int64_t maxOperations,
                                                   const std::vector<SlideCore::GeometryGuide>& presetAdjustments,
                                                   bool trustedPreset);

}  // namespace DrawingPathProjector

}  // namespace Orvessa::PresentationLayout
