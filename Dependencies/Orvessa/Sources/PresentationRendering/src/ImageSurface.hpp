#pragma once
// Image surfaces the renderer fills: the slide's own, the decoded pictures' and the
// scratch images drawn in part.
#include "CairoHandles.hpp"

namespace Orvessa::PresentationRendering {

/// A cleared image surface of the format and size, as cairo_image_surface_create
/// makes it (check its status the same way). One of megabytes lies in memory of
/// its own in large pages: each such surface is written whole once, and its
/// first writes would otherwise take a page fault for every 4 KB of it.
CairoSurface newImageSurface(cairo_format_t format, int width, int height);

/// A cleared image surface of the format and size whose memory is mapped page by page as it is
/// first written, for an image of which only a part is ever drawn: the rest costs neither page
/// faults nor memory. (Cairo's own allocation may reuse heap memory, which it clears whole.)
CairoSurface newSparseImageSurface(cairo_format_t format, int width, int height);

}  // namespace Orvessa::PresentationRendering
