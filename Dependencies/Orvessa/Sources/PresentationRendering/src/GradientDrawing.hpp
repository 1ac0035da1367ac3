#pragma once
// Gradient fills of node shapes and slide backgrounds.
#include <cairo.h>

#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

/// Fills `path` with the gradient laid across `rect` (the node box or the
/// slide): the axis passes through the rectangle's centre at the gradient's
/// angle and spans the rectangle exactly, the end colours continuing beyond.
/// A single stop fills with its colour. Draws nothing for an empty rectangle,
/// no stops, a stop out of range, or a degenerate direction. Leaves the
/// context's state as found.
void drawGradient(const PresentationModel::LayoutGradient& gradient, const RenderRect& rect,
                  const std::vector<PresentationModel::LayoutPathCommand>& path, cairo_t* context,
                  std::optional<PresentationModel::LayoutFillRule> fillRule);

}  // namespace Orvessa::PresentationRendering
