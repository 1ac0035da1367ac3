#pragma once
// The raster decoders behind RasterImage::decode. Each reads only the
// given bytes, checks the picture's size from its header before it reserves
// anything for pixels, and gives no image for anything it cannot read whole.
#include <cstdint>
#include <optional>
#include <span>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

namespace Orvessa::PresentationRendering {

bool hasPNGSignature(std::span<const std::uint8_t> bytes);
bool hasJPEGSignature(std::span<const std::uint8_t> bytes);
bool hasGIFSignature(std::span<const std::uint8_t> bytes);
bool hasTIFFSignature(std::span<const std::uint8_t> bytes);
bool hasBMPSignature(std::span<const std::uint8_t> bytes);

std::optional<RasterImage> decodePNG(std::span<const std::uint8_t> bytes, int maxSize);
/// The first frame, on the logical screen.
std::optional<RasterImage> decodeGIF(std::span<const std::uint8_t> bytes, int maxSize);
/// The first page.
std::optional<RasterImage> decodeTIFF(std::span<const std::uint8_t> bytes, int maxSize);
std::optional<RasterImage> decodeBMP(std::span<const std::uint8_t> bytes, int maxSize);
/// The upright size in device pixels a picture will be drawn at.
struct DrawnSize {
    double width = 0;
    double height = 0;
};

/// With `drawn`, the result is also no larger than needed to cover it at one
/// stored pixel per device pixel (and never smaller).
std::optional<RasterImage> decodeJPEG(std::span<const std::uint8_t> bytes, int maxSize,
                                      std::optional<DrawnSize> drawn = std::nullopt);

}  // namespace Orvessa::PresentationRendering
