#pragma once
// A large picture painted band by band on the pool's threads, with the very pixels
// one paint on the drawing thread gives: resampling a photograph to the slide's size
// is the slowest single step of many slides, and it is the same sum for every pixel.
#include <functional>

#include "CairoHandles.hpp"

namespace Orvessa::PresentationRendering {

/// Clips a context to where a picture goes and maps the picture's pixels there.
using PicturePlacement = std::function<void(cairo_t*)>;

/// Paints `picture`, padded and with the good filter, as `context` would once `place`d, in
/// bands on the pool; true once done. False, having painted nothing, when the picture is too
/// small to gain or banding could change a pixel: a turned picture, a clip of the context's
/// own, a group or offset target, another operator. `place` may only clip and transform.
/// Throws RenderError when a band cannot be drawn.
bool paintedInBands(cairo_t* context, const PicturePlacement& place, cairo_surface_t* picture);

}  // namespace Orvessa::PresentationRendering
