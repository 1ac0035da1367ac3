#pragma once
// The rectangle a shape lays its text out in: the preset's text rectangle or
// the custom geometry's, in points relative to the shape's top-left corner.
#include <optional>
#include <string_view>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

namespace Orvessa::PresentationLayout {

namespace DrawingTextRectangle {

/// Absent when the preset has no text rectangle or the definitions do not
/// hold it. "upArrow" takes the rectangle of "downArrow", mirrored top to
/// bottom, as it is drawn. Throws GeometryProjectionError.
std::optional<SlideCore::Rect> preset(std::string_view preset, PresentationModel::LayoutSize size,
                                      const std::vector<SlideCore::GeometryGuide>& adjustments,
                                      const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared());

/// From the `a:rect` of the geometry's source XML; absent when there is no
/// source XML, its root is no DrawingML `custGeom`, or it has no `rect`.
/// The XML is read as any raw package XML (InheritanceXML): its failures
/// become GeometryProjectionError with the same description, as do the
/// failures here. Adjust-value overrides do not apply here.
std::optional<SlideCore::Rect> custom(const SlideCore::CustomGeometry& geometry, PresentationModel::LayoutSize size);

}  // namespace DrawingTextRectangle

}  // namespace Orvessa::PresentationLayout
