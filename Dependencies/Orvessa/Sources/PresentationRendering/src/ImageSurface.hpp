#pragma once
// Image surfaces the renderer fills: the slide's own and the decoded pictures'.
#include "CairoHandles.hpp"

namespace Orvessa::PresentationRendering {

/// A cleared image surface of the format and size, as cairo_image_surface_create
/// makes it (check its status the same way). One of megabytes lies in memory of
/// its own in large pages: each such surface is written whole once, and its
/// first writes would otherwise take a page fault for every 4 KB of it.
CairoSurface newImageSurface(cairo_format_t format, int width, int height);

}  // namespace Orvessa::PresentationRendering
