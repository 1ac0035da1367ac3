#pragma once
// The rows of the PNG pictures photographs and screenshots are saved as (8-bit RGB or
// RGBA, not interlaced, no transparent colour), read here rather than through libpng.
// Their encoders mostly choose the Paeth filter, which the library as the system
// builds it undoes a byte at a time: that took half of such a picture's decode.
#include <cstdint>
#include <optional>
#include <span>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

namespace Orvessa::PresentationRendering {

/// The picture when it is such a PNG and reads soundly to its last row; none for any
/// other PNG and at the first fault (a damaged chunk, a short or faulty stream), for
/// the library to read or refuse as it would: every picture decodes as libpng decodes it.
std::optional<RasterImage> decodePlainPNG(std::span<const std::uint8_t> bytes, int maxSize);

}  // namespace Orvessa::PresentationRendering
