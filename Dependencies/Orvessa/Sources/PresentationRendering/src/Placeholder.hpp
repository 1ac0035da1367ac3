#pragma once
// The dashed grey box with a short label that stands in for content the
// renderer cannot draw, and the plain dashed box for unsupported content that
// carries text of its own.
#include <cairo.h>

#include <string_view>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

struct PlaceholderColors {
    static PresentationModel::LayoutColor fill();
    static PresentationModel::LayoutColor outline();
    static PresentationModel::LayoutColor label();
};

/// Fills the rectangle, outlines it with a 1-point dashed line (which stays
/// set on the context) and writes the label on one unwrapped line near its
/// top-left corner, clipped to the rectangle, in the system's Japanese UI font at 12 points.
void drawPlaceholder(cairo_t* context, const RenderRect& rect, std::string_view label);

/// Sets the placeholder's dash pattern, [5, 4] from phase 0.
void setPlaceholderDash(cairo_t* context);

}  // namespace Orvessa::PresentationRendering
