#pragma once
// Draws one stroke along a path in node coordinates and returns the messages
// of what it approximated, each once, sorted.
//
// The stroke geometry prepares the path: dashes that leave room for round and
// square caps, closed square-capped dashed outlines that start on a corner,
// shafts that stop short of their line ends. The heads are drawn here. A
// translucent stroke with line ends is painted as one shape, so no part of it
// is painted twice where shaft and head overlap.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutStroke.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {

/// `decorations` draws line ends and trims shafts under them.
/// `curveOutputTransform` maps node points to output pixels; without it the
/// linear part of the context's transform is used. Draws nothing for a width
/// that is not above 0 or not finite. Leaves the context's state as found.
std::vector<std::string> drawStroke(const PresentationModel::LayoutStroke& stroke, const PathCommands& path,
                                    cairo_t* context, bool decorations,
                                    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform);

}  // namespace Orvessa::PresentationRendering
