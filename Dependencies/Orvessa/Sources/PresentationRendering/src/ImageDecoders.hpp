#pragma once
// The two raster decoders behind RasterImage::decode. Each reads only the
// given bytes, checks the picture's size from its header before it reserves
// anything for pixels, and gives no image for anything it cannot read whole.
#include <cstdint>
#include <optional>
#include <span>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

namespace Orvessa::PresentationRendering {

bool hasPNGSignature(std::span<const std::uint8_t> bytes);
bool hasJPEGSignature(std::span<const std::uint8_t> bytes);

std::optional<RasterImage> decodePNG(std::span<const std::uint8_t> bytes, int maxSize);
std::optional<RasterImage> decodeJPEG(std::span<const std::uint8_t> bytes, int maxSize);

}  // namespace Orvessa::PresentationRendering
