#pragma once
// Draws one stroke along a path in node coordinates and returns the messages
// of what it approximated, each once, sorted.
//
// For now a plain stroke: colour, width, caps, joins, miter limit and the
// stored dash pattern. Line ends (`decorations`), shaft trimming and the
// adjusted dash phases of closed paths come with the stroke geometry, which
// will take this function's place behind the same signature.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutStroke.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {

/// Draws nothing for a width that is not above 0. Leaves the context's state as found.
std::vector<std::string> drawStroke(const PresentationModel::LayoutStroke& stroke, const PathCommands& path,
                                    cairo_t* context, bool decorations,
                                    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform);

}  // namespace Orvessa::PresentationRendering
