#pragma once
// Stroke adjustment: on a raster, a straight stroke along the pixel axes puts
// both of its edges on pixel boundaries and is a whole number of pixels wide,
// at least one, as raster renderers commonly draw rules and frames. A
// 0.75-point table rule at 96 dpi is then one crisp pixel wherever it falls,
// instead of two half-toned ones. Vector targets keep the exact geometry.
#include <cairo.h>

#include <optional>
#include <vector>

#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {

/// When the context draws onto an image surface through a transform that keeps
/// the axes and scales them alike, and every shaft is made of horizontal and
/// vertical segments only: moves each shaft's points across its segments so
/// that the edges of a stroke of the returned width (in user units) fall on
/// whole device pixels. Otherwise returns nothing and leaves the shafts alone.
std::optional<double> alignToPixelGrid(cairo_t* context, double width, const std::vector<PathCommands*>& shafts);

}  // namespace Orvessa::PresentationRendering
