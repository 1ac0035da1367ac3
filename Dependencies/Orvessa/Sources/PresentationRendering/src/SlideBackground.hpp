#pragma once
// The first step of drawing a whole slide, on any target.
#include <cairo.h>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

/// Fills the slide's rectangle with its background colour and gradient and
/// clips the context to it; returns the rectangle.
RenderRect paintSlideBackground(const PresentationModel::LayoutSlide& slide, cairo_t* context);

}  // namespace Orvessa::PresentationRendering
