/*
 * Picks a decoder by testing the bytes for known signatures, and holds the decoded picture as a
 * Cairo image surface that is handed to cairo_surface_destroy when released.
 */
#include "Orvessa/PresentationRendering/RasterImage.hpp"

#include "ImageDecoders.hpp"

namespace Orvessa::PresentationRendering {

RasterImage::RasterImage(cairo_surface_t* surface) : surface_(surface, cairo_surface_destroy) {}

int RasterImage::width() const {
    return cairo_image_surface_get_width(surface_.get());
}

int RasterImage::height() const {
    return cairo_image_surface_get_height(surface_.get());
}

// The first matching signature decides alone: if its decoder returns none, no later format is
// tried.
std::optional<RasterImage> RasterImage::decode(std::span<const std::uint8_t> bytes, int maxSize) {
    if (hasPNGSignature(bytes)) return decodePNG(bytes, maxSize);
    if (hasJPEGSignature(bytes)) return decodeJPEG(bytes, maxSize);
    if (hasGIFSignature(bytes)) return decodeGIF(bytes, maxSize);
    if (hasTIFFSignature(bytes)) return decodeTIFF(bytes, maxSize);
    if (hasBMPSignature(bytes)) return decodeBMP(bytes, maxSize);
    return std::nullopt;
}

std::optional<RasterImage> RasterImage::decodeForDrawing(std::span<const std::uint8_t> bytes, double drawnWidth,
                                                         double drawnHeight) {
    // Only a JPEG's decoder is told the drawn size; other formats take the ordinary path, which
    // ignores it.
    if (hasJPEGSignature(bytes)) return decodeJPEG(bytes, maxThumbnailSize, DrawnSize{drawnWidth, drawnHeight});
    return decode(bytes);
}

}  // namespace Orvessa::PresentationRendering
