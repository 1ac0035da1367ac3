#pragma once
// PNG output of a rendered slide. A slide image is written once and read once
// by the app beside it, so the encoder favours speed over size: fast deflate,
// with each strip of rows filtered and deflated the way that is quickest for
// its content (flat colour or photograph). Rows are filtered as deflate takes
// them, so no copy of the whole image is made. The bytes depend only on the pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include <cairo.h>

#include "CairoHandles.hpp"

namespace Orvessa::PresentationRendering {

/// The ARGB32 image surface as PNG bytes: 8-bit RGB when every pixel is opaque,
/// else RGBA with the premultiplied alpha undone. Absent for another pixel format
/// or when deflate fails. Large images are deflated in strips, a few at once on the task pool.
std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface);
/// As above, releasing the surface as soon as its pixels are no longer needed,
/// before the deflated strips are joined into the file.
std::optional<std::vector<std::uint8_t>> encodePNG(CairoSurface surface);

}  // namespace Orvessa::PresentationRendering
