#pragma once
// Pictures and pixel reading for the renderer's tests, all built in code:
// PNG files through libpng (any colour type), JPEG files through libjpeg with
// an optional EXIF orientation, GIF through giflib, TIFF through libtiff, BMP
// written byte by byte, and a reader for rendered PNG bytes.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/SharedBytes.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>

namespace RenderFixtures {

/// Straight (not premultiplied) 8-bit colour.
struct RGBA {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    bool operator==(const RGBA&) const = default;
};

inline constexpr RGBA red{255, 0, 0};
inline constexpr RGBA green{0, 255, 0};
inline constexpr RGBA blue{0, 0, 255};
inline constexpr RGBA white{255, 255, 255};
inline constexpr RGBA black{0, 0, 0};

/// Every channel within `tolerance`.
bool near(const RGBA& a, const RGBA& b, int tolerance);
std::string describe(const RGBA& color);

using PixelFunction = std::function<RGBA(int x, int y)>;

struct PNGOptions {
    /// PNG_COLOR_TYPE_*: RGB_ALPHA, RGB, GRAY, GRAY_ALPHA or PALETTE (the palette is red, green, blue, white).
    int colorType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    /// Orientation written into an eXIf chunk.
    std::optional<int> exifOrientation{};
    /// zlib's level for the pixel data, libpng's own when absent; 0 stores the rows as
    /// they are, each filter byte in plain sight.
    std::optional<int> compressionLevel{};
};

std::vector<std::uint8_t> pngFile(int width, int height, const PixelFunction& pixel, const PNGOptions& options = {});
/// Signature and header only, claiming any size.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height);
enum class JPEGColors { rgb, grey, adobeCMYK };
/// With an orientation, an XMP segment precedes the EXIF one.
std::vector<std::uint8_t> jpegFile(int width, int height, const PixelFunction& pixel,
                                   std::optional<int> exifOrientation = std::nullopt, bool progressive = false,
                                   JPEGColors colors = JPEGColors::rgb);
/// A small baseline JPEG whose frame header claims another size.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height);
struct GIFOptions {
    bool interlaced = false;
    /// The logical screen, when larger than the picture; the picture sits at (left, top) on it.
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
};
/// A GIF through giflib: a palette of the picture's colours, pixels with alpha 0
/// under a transparent index, and a second frame of another colour after it.
std::vector<std::uint8_t> gifFile(int width, int height, const PixelFunction& pixel, const GIFOptions& options = {});

enum class TIFFColors { rgb, rgba, grey, palette };
struct TIFFOptions {
    TIFFColors colors = TIFFColors::rgb;
    /// 16 × 16 tiles instead of strips of a few rows.
    bool tiled = false;
    std::optional<int> orientation{};
    /// LZW instead of no compression.
    bool compressed = false;
};
/// A TIFF through libtiff, with a second page of another colour after it. The
/// palette is red, green, blue, white; grey keeps the red channel.
std::vector<std::uint8_t> tiffFile(int width, int height, const PixelFunction& pixel, const TIFFOptions& options = {});

struct BMPOptions {
    /// 1, 4 or 8 (a palette of the picture's colours), 16 (5-5-5), 24 or 32.
    int bitCount = 24;
    bool topDown = false;
    /// RLE8 or RLE4, for 8 or 4 bits.
    bool runLength = false;
    /// 32 bits with an alpha mask in a version 5 header.
    bool alpha = false;
};
/// A BMP file written byte by byte.
std::vector<std::uint8_t> bmpFile(int width, int height, const PixelFunction& pixel, const BMPOptions& options = {});
/// The headers of a 24-bit BMP claiming any size, without its pixels.
std::vector<std::uint8_t> bmpHeaderOnly(std::int32_t width, std::int32_t height);

/// A TIFF-structured EXIF block holding one orientation entry.
std::vector<std::uint8_t> exifBlock(int orientation, bool bigEndian);

Orvessa::PresentationModel::SharedBytes shared(std::vector<std::uint8_t> bytes);

/// An 8 x 8 PNG file of one colour.
inline Orvessa::PresentationModel::SharedBytes solidPNG(RGBA color) {
    return shared(pngFile(8, 8, [=](int, int) { return color; }));
}

/// The options that keep the layout as it is.
inline const Orvessa::PresentationRendering::RenderOptions preserve{
    Orvessa::PresentationRendering::TextLayoutPolicy::preserveLayout};

/// Four 8 × 8 quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
RGBA quadrants(int x, int y, int width, int height);
/// The quadrants of a width × height picture, as the picture writers above take them.
PixelFunction quadrantsOf(int width, int height);
/// Decodes the picture file cut at every length and with each byte in turn flipped, results
/// unchecked: under the sanitizers, every early end and damaged field is read.
void decodeEachCutAndFlip(const std::vector<std::uint8_t>& file);

/// A decoded image (a rendered PNG, a Cairo surface) to read pixels from.
class Pixels {
public:
    static Pixels fromPNG(std::span<const std::uint8_t> png);
    /// Copies an ARGB32 surface.
    static Pixels fromSurface(cairo_surface_t* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    RGBA at(int x, int y) const;
    /// Every pixel as the surface holds it, premultiplied native ARGB, row after row.
    const std::vector<std::uint32_t>& argb() const { return argb_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> argb_;
};

}  // namespace RenderFixtures

/// Expects the pixel at (x, y) to be `expected` within `tolerance` in every channel.
#define EXPECT_PIXEL(pixels, x, y, expected, tolerance)                                                    \
    EXPECT_TRUE(RenderFixtures::near((pixels).at(x, y), expected, tolerance))                              \
        << "(" << (x) << ", " << (y) << ") is " << RenderFixtures::describe((pixels).at(x, y)) << ", not " \
        << RenderFixtures::describe(expected)
