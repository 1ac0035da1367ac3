#pragma once
// The renderer's chart step: a chart node is checked by computing its chart
// geometry, and drawn by drawing the nodes that geometry returns, clipped to
// the node's box.
#include <cairo.h>

#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

/// Whether the chart geometry accepts the chart in a box of this size.
bool isDrawableChart(const PresentationModel::LayoutChart& chart, const PresentationModel::LayoutSize& size);

/// Draws the chart's nodes in a context already moved into the chart node's
/// box; `rect` is (0, 0, width, height) of that box and only clips. A chart
/// the geometry refuses draws nothing; the caller has shown its placeholder.
/// Leaves the context's state as found and reports nothing.
void drawChart(const PresentationModel::LayoutChart& chart, const RenderRect& rect, cairo_t* context);

}  // namespace Orvessa::PresentationRendering
