#pragma once
// The renderer's chart step: checks a chart and draws it into a rectangle.
//
// This build has no chart geometry yet: every chart counts as valid and
// draws nothing. Chart validation and drawing will fill these functions
// behind the same signatures.
#include <cairo.h>

#include <Orvessa/PresentationModel/LayoutChart.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

/// Whether the chart's kind, values, axes and point counts can be drawn in a box of this size.
bool isDrawableChart(const PresentationModel::LayoutChart& chart, const PresentationModel::LayoutSize& size);

void drawChart(const PresentationModel::LayoutChart& chart, const RenderRect& rect, cairo_t* context);

}  // namespace Orvessa::PresentationRendering
