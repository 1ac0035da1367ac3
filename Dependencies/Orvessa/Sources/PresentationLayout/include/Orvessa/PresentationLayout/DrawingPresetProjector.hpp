#pragma once
// Preset shapes ("triangle", "rightArrow", ...) as layout paths. Nearly every
// preset is drawn from its definition; 21 common presets are drawn by code
// when the shape's width or height is not positive (where the definitions
// would divide by zero), and "upArrow" always is.
#include <optional>
#include <string_view>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>
#include <Orvessa/PresentationModel/LayoutPath.hpp>

namespace Orvessa::PresentationLayout {

namespace DrawingPresetProjector {

/// The preset's paths at `size` points with the element's adjust-value
/// overrides; absent when the preset is neither drawn by code on this call
/// nor held by the definitions. Throws GeometryProjectionError.
std::optional<std::vector<PresentationModel::LayoutPath>> project(
    std::string_view preset, PresentationModel::LayoutSize size,
    const std::vector<SlideCore::GeometryGuide>& adjustments,
    const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared());

}  // namespace DrawingPresetProjector

}  // namespace Orvessa::PresentationLayout
