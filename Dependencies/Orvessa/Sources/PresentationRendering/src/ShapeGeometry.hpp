#pragma once
// The outlines of the preset shapes a node can name, fitted to a rectangle.
#include <Orvessa/PresentationModel/LayoutShape.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering::ShapeGeometry {

/// The shape's outline in the rectangle: closed for every shape but `line`,
/// which runs open from (0, 0) to (width, height). Polygon and line points are
/// taken from (0, 0) whatever the rectangle's origin; the renderer always
/// passes the node box at the origin.
PathCommands path(PresentationModel::LayoutShape shape, const RenderRect& rect);

}  // namespace Orvessa::PresentationRendering::ShapeGeometry
