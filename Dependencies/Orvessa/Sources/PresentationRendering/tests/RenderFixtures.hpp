#pragma once
// Pictures and pixel reading for the renderer's tests, all built in code:
// PNG files through libpng (any colour type), JPEG files through libjpeg with
// an optional EXIF orientation, and a reader for rendered PNG bytes.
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

/// A decoded image (a rendered PNG, a Cairo surface) to read pixels from.
class Pixels {
public:
    static Pixels fromPNG(std::span<const std::uint8_t> png);
    /// Copies an ARGB32 surface.
    static Pixels fromSurface(cairo_surface_t* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    RGBA at(int x, int y) const;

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
