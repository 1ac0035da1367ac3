#pragma once
// The slide image as PNG bytes, written for speed: the preview program writes
// one per run and waits for it, while the file is read once and thrown away.
#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Orvessa::PresentationRendering {

/// An ARGB32 image surface (premultiplied, as cairo keeps it) as an 8-bit RGBA
/// PNG with straight alpha; none when the surface is of another format or
/// libpng fails.
std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface);

}  // namespace Orvessa::PresentationRendering
