#pragma once
// Draws the one-line text of a chart label node (tick labels, titles, legend
// texts, data labels) in its box, through the text engine's preparation and
// layout: horizontal alignment as the paragraph says, centred vertically, no
// wrapping, not clipped.
#include <cairo.h>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationRendering {

/// Leaves the context's state as found. Draws nothing for a text without paragraphs.
void drawChartLabel(const PresentationModel::LayoutText& text, const PresentationModel::LayoutSize& size,
                    cairo_t* context);

}  // namespace Orvessa::PresentationRendering
