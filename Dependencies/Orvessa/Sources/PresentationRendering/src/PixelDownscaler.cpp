#include "PixelDownscaler.hpp"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "ImageSurface.hpp"

namespace Orvessa::PresentationRendering {
namespace {

std::uint32_t scaledSide(std::uint32_t side, std::uint32_t longer, int maxSize) {
    if (longer <= static_cast<std::uint32_t>(maxSize)) return side;
    const std::uint64_t scaled = (std::uint64_t{side} * static_cast<std::uint64_t>(maxSize) + longer / 2) / longer;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(scaled, 1));
}

TAVOLIN_PIXEL_LOOP std::uint32_t premultiplied(std::uint32_t channel, std::uint32_t alpha) {
    return (channel * alpha + 127) / 255;
}

// Averages of up to this many stored pixels divide by multiplying: a division per
// channel of every output pixel was the slowest step of shrinking a photograph.
constexpr std::uint32_t largestTabledCount = 256;

// ⌊2³² / d⌋ + 1 for each count d: for n < 256·d, which every sum of d bytes (plus
// half of d) is, (n · r) >> 32 equals ⌊n / d⌋ exactly, as n · d stays below 2³².
constexpr std::array<std::uint64_t, largestTabledCount + 1> reciprocals = [] {
    std::array<std::uint64_t, largestTabledCount + 1> table{};
    for (std::uint64_t count = 1; count <= largestTabledCount; ++count)
        table[count] = (std::uint64_t{1} << 32) / count + 1;
    return table;
}();

TAVOLIN_PIXEL_LOOP std::uint32_t roundedAverage(std::uint32_t sum, std::uint32_t count) {
    const std::uint32_t halfUp = sum + count / 2;
    if (count > largestTabledCount) return halfUp / count;
    return static_cast<std::uint32_t>((std::uint64_t{halfUp} * reciprocals[count]) >> 32);
}

TAVOLIN_PIXEL_LOOP std::uint32_t packed(std::uint32_t alpha, std::uint32_t red, std::uint32_t green,
                                        std::uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

/// One stored pixel of straight RGBA as a surface pixel.
TAVOLIN_PIXEL_LOOP std::uint32_t premultipliedPixel(const std::uint8_t* pixel) {
    const std::uint32_t alpha = pixel[3];
    // Opaque, as every pixel of a photograph: premultiplying changes nothing.
    if (alpha == 255) return packed(alpha, pixel[0], pixel[1], pixel[2]);
    return packed(alpha, premultiplied(pixel[0], alpha), premultiplied(pixel[1], alpha),
                  premultiplied(pixel[2], alpha));
}

TAVOLIN_PIXEL_LOOP bool isOpaqueRow(const std::uint8_t* rgba, std::uint32_t width) {
    std::uint8_t alphas = 0xFF;
    for (std::uint32_t x = 0; x < width; ++x) alphas &= rgba[std::size_t{x} * 4 + 3];
    return alphas == 0xFF;
}

/// A row of opaque straight RGBA as surface pixels: red and blue trade places, as
/// on a little-endian machine the surface's native ARGB lies in memory as B, G, R, A.
TAVOLIN_PIXEL_LOOP void copyOpaqueRow(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t* out) {
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = rgba + std::size_t{x} * 4;
        out[x] = packed(255, pixel[0], pixel[1], pixel[2]);
    }
}

#if defined(__x86_64__)
// Packs the row four pixels at a time, a shuffle putting each pixel's three bytes in place as
// B, G, R with the fourth for alpha, and returns how many pixels it packed: the last few are
// left to the caller, as the 16 bytes read for four pixels reach past their 12.
__attribute__((target("ssse3"))) TAVOLIN_PIXEL_LOOP std::uint32_t packOpaqueRowSSSE3(const std::uint8_t* rgb,
                                                                                     std::uint32_t width,
                                                                                     std::uint32_t* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::uint32_t x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + std::size_t{x} * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(bytes, order), alpha));
    }
    return x;
}

bool hasSSSE3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

/// A row of 8-bit RGB as surface pixels, all opaque: the bytes only move.
TAVOLIN_PIXEL_LOOP void packOpaqueRow(const std::uint8_t* rgb, std::uint32_t width, std::uint32_t* out) {
    std::uint32_t x = 0;
#if defined(__x86_64__)
    if (hasSSSE3()) x = packOpaqueRowSSSE3(rgb, width, out);
#endif
    for (const std::uint8_t* pixel = rgb + std::size_t{x} * 3; x < width; ++x, pixel += 3)
        out[x] = packed(255, pixel[0], pixel[1], pixel[2]);
}

}  // namespace

bool PixelDownscaler::accepts(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= maxSourceSide && height <= maxSourceSide &&
           width * height <= RasterImage::maxSourcePixels;
}

PixelDownscaler::PixelDownscaler(std::uint32_t width, std::uint32_t height, int maxSize, ExifOrientation orientation)
    : sourceWidth_(width), sourceHeight_(height), orientation_(orientation) {
    const std::uint32_t longer = std::max(width, height);
    outputWidth_ = scaledSide(width, longer, std::max(maxSize, 1));
    outputHeight_ = scaledSide(height, longer, std::max(maxSize, 1));
    const bool swap = swapsSides(orientation);
    CairoSurface surface = newImageSurface(CAIRO_FORMAT_ARGB32, static_cast<int>(swap ? outputHeight_ : outputWidth_),
                                           static_cast<int>(swap ? outputWidth_ : outputHeight_));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
    surface_ = std::move(surface);
    pixels_ = cairo_image_surface_get_data(surface_.get());
    stride_ = cairo_image_surface_get_stride(surface_.get());
    columnOf_.resize(width);
    columnWidths_.assign(outputWidth_, 0);
    for (std::uint32_t x = 0; x < width; ++x) {
        columnOf_[x] = static_cast<std::uint32_t>(std::uint64_t{x} * outputWidth_ / width);
        ++columnWidths_[columnOf_[x]];
    }
    sums_.assign(std::size_t{outputWidth_} * 4, 0);
}

TAVOLIN_PIXEL_LOOP void PixelDownscaler::addRow(const std::uint8_t* rgba) {
    if (outputWidth_ == sourceWidth_ && outputHeight_ == sourceHeight_) {
        copyRow(rgba);
        ++rowsAdded_;
        return;
    }
    const auto outputRow = static_cast<std::uint32_t>(std::uint64_t{rowsAdded_} * outputHeight_ / sourceHeight_);
    if (outputRow != pendingOutputRow_) {
        flushRow();
        pendingOutputRow_ = outputRow;
    }
    for (std::uint32_t x = 0; x < sourceWidth_; ++x) {
        const std::uint8_t* pixel = rgba + std::size_t{x} * 4;
        const std::uint32_t alpha = pixel[3];
        std::uint32_t* sum = &sums_[std::size_t{columnOf_[x]} * 4];
        if (alpha == 255) {
            // Opaque, as every pixel of a photograph: premultiplying changes nothing.
            sum[0] += pixel[0];
            sum[1] += pixel[1];
            sum[2] += pixel[2];
        } else {
            sum[0] += premultiplied(pixel[0], alpha);
            sum[1] += premultiplied(pixel[1], alpha);
            sum[2] += premultiplied(pixel[2], alpha);
        }
        sum[3] += alpha;
    }
    ++pendingRows_;
    ++rowsAdded_;
    if (rowsAdded_ == sourceHeight_) flushRow();
}

TAVOLIN_PIXEL_LOOP void PixelDownscaler::copyRow(const std::uint8_t* rgba) {
    if (orientation_ == ExifOrientation::upright) {
        // The row lands whole in the surface's row: no pixel needs placing on its own.
        std::uint32_t* out = destination(0, rowsAdded_);
        if (isOpaqueRow(rgba, sourceWidth_)) {
            // Every row of a photograph: the bytes only move, in a loop without branches.
            copyOpaqueRow(rgba, sourceWidth_, out);
            return;
        }
        for (std::uint32_t x = 0; x < sourceWidth_; ++x) out[x] = premultipliedPixel(rgba + std::size_t{x} * 4);
        return;
    }
    for (std::uint32_t x = 0; x < sourceWidth_; ++x)
        *destination(x, rowsAdded_) = premultipliedPixel(rgba + std::size_t{x} * 4);
}

std::span<std::uint8_t> PixelDownscaler::storedSizeTail(std::size_t bytes) {
    const bool storedSize = outputWidth_ == sourceWidth_ && outputHeight_ == sourceHeight_;
    if (!surface_ || !storedSize || orientation_ != ExifOrientation::upright || rowsAdded_ != 0) return {};
    // Rows lie end to end, so that row y ends where the caller reckons it does.
    if (static_cast<std::size_t>(stride_) != std::size_t{outputWidth_} * 4) return {};
    const std::size_t imageBytes = static_cast<std::size_t>(stride_) * outputHeight_;
    if (bytes > imageBytes) return {};
    return {pixels_ + (imageBytes - bytes), bytes};
}

TAVOLIN_PIXEL_LOOP void PixelDownscaler::addOpaqueRow(const std::uint8_t* rgb) {
    packOpaqueRow(rgb, sourceWidth_, destination(0, rowsAdded_));
    ++rowsAdded_;
}

TAVOLIN_PIXEL_LOOP std::uint32_t* PixelDownscaler::destination(std::uint32_t x, std::uint32_t y) const {
    const std::uint32_t w = outputWidth_;
    const std::uint32_t h = outputHeight_;
    // Where the output pixel (x, y) lands once the picture stands upright.
    std::uint32_t dx = x;
    std::uint32_t dy = y;
    switch (orientation_) {
        case ExifOrientation::upright:
            break;
        case ExifOrientation::mirrored:
            dx = w - 1 - x;
            break;
        case ExifOrientation::upsideDown:
            dx = w - 1 - x;
            dy = h - 1 - y;
            break;
        case ExifOrientation::mirroredUpsideDown:
            dy = h - 1 - y;
            break;
        case ExifOrientation::transposed:
            dx = y;
            dy = x;
            break;
        case ExifOrientation::turnedRight:
            dx = h - 1 - y;
            dy = x;
            break;
        case ExifOrientation::transverse:
            dx = h - 1 - y;
            dy = w - 1 - x;
            break;
        case ExifOrientation::turnedLeft:
            dx = y;
            dy = w - 1 - x;
            break;
    }
    return reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(dy) * stride_) + dx;
}

TAVOLIN_PIXEL_LOOP void PixelDownscaler::flushRow() {
    const std::uint32_t y = pendingOutputRow_;
    for (std::uint32_t x = 0; x < outputWidth_; ++x) {
        std::uint32_t* sum = &sums_[std::size_t{x} * 4];
        const std::uint32_t count = std::max<std::uint32_t>(columnWidths_[x] * pendingRows_, 1);
        auto average = [&](int channel) { return roundedAverage(sum[channel], count); };
        *destination(x, y) = packed(average(3), average(0), average(1), average(2));
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    pendingRows_ = 0;
}

std::optional<RasterImage> PixelDownscaler::finish() {
    if (!surface_ || rowsAdded_ != sourceHeight_) return std::nullopt;
    cairo_surface_mark_dirty(surface_.get());
    return RasterImage(surface_.release());
}

}  // namespace Orvessa::PresentationRendering
