#pragma once
// A decoded PNG, JPEG, GIF, TIFF or BMP picture, ready to draw: upright (the
// stored EXIF or TIFF orientation applied), no larger than asked on its longer side, in Cairo's
// premultiplied ARGB32 form. Copies share one surface.
//
// Picture bytes come from outside: decoding reads only the given span, a
// damaged or truncated file gives no image, and a picture with more than
// maxSourcePixels pixels is refused from its header, before its pixels are
// allocated or decompressed.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Orvessa::PresentationRendering {

class RasterImage {
public:
    /// The longest side of a decoded picture; larger pictures are scaled down.
    static constexpr int maxThumbnailSize = 4096;
    /// The most pixels a stored picture may have (8192 × 8192) to be decoded at all.
    static constexpr std::uint64_t maxSourcePixels = std::uint64_t{8192} * 8192;

    /// The picture, scaled down by area averaging when its longer side exceeds
    /// `maxSize`; no image for bytes that are not a picture of those formats we can read.
    static std::optional<RasterImage> decode(std::span<const std::uint8_t> bytes, int maxSize = maxThumbnailSize);
    /// The picture for drawing upright at `drawnWidth` × `drawnHeight` device
    /// pixels: a JPEG larger than that is reduced while it is decoded, to the
    /// smallest size that still gives every device pixel a pixel of its own;
    /// anything else as decode(bytes).
    static std::optional<RasterImage> decodeForDrawing(std::span<const std::uint8_t> bytes, double drawnWidth,
                                                       double drawnHeight);

    int width() const;
    int height() const;
    /// Premultiplied ARGB32; owned by this image and its copies.
    cairo_surface_t* surface() const { return surface_.get(); }

    /// Takes over one reference to an image surface.
    explicit RasterImage(cairo_surface_t* surface);

private:
    std::shared_ptr<cairo_surface_t> surface_;
};

/// The pictures one render has decoded, under the asset identifier they were
/// looked up by. A picture that could not be decoded is kept as no image, so
/// that it too is decoded only once per render.
using ImageCache = std::map<std::string, std::optional<RasterImage>>;

}  // namespace Orvessa::PresentationRendering
