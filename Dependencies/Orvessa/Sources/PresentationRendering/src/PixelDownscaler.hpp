#pragma once
// Turns decoded rows of a picture into the upright, scaled-down image the
// renderer draws, one row at a time: memory is the output plus one row of
// sums, whatever the picture's size. Each output pixel is the average of the
// stored pixels that fall in it, taken with premultiplied alpha so
// transparent pixels lend no colour.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

#include "CairoHandles.hpp"
#include "ExifOrientation.hpp"

// Marks a function whose work is arithmetic on every pixel. Its comparisons teach a
// coverage-guided fuzzer nothing, and tracing each of them made one large picture
// take seconds in the fuzz build; the sanitizers' memory checks still apply.
#if defined(__clang__)
#define TAVOLIN_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define TAVOLIN_PIXEL_LOOP
#endif

namespace Orvessa::PresentationRendering {

class PixelDownscaler {
public:
    /// The widest or tallest picture any decoder accepts, whatever its pixel count.
    static constexpr std::uint32_t maxSourceSide = 65535;

    /// Whether a picture of this size may be decoded at all.
    static bool accepts(std::uint64_t width, std::uint64_t height);

    /// For a picture that accepts() allowed; the output's longer side is at most `maxSize`.
    PixelDownscaler(std::uint32_t width, std::uint32_t height, int maxSize, ExifOrientation orientation);

    /// False when the output surface could not be made; no row may then be added.
    bool isReady() const { return surface_ != nullptr; }

    /// The next stored row, top first: `width` pixels of straight (not premultiplied) RGBA, 8 bits each.
    void addRow(const std::uint8_t* rgba);

    /// For a picture kept at its stored size and upright, the last `bytes` of the image's own
    /// memory, 4 · width · height bytes with its rows end to end, which rows not yet added may
    /// be kept in: adding row y writes only before (y + 1) · 4 · width bytes. Empty for any
    /// other picture or when they do not fit.
    std::span<std::uint8_t> storedSizeTail(std::size_t bytes);

    /// The next stored row of a picture kept at its stored size and upright, as 8-bit RGB
    /// without alpha, `width` pixels of 3 bytes.
    void addOpaqueRow(const std::uint8_t* rgb);

    /// The image once every row was added; none before.
    std::optional<RasterImage> finish();

private:
    /// Adds a row of a picture kept at its stored size.
    void copyRow(const std::uint8_t* rgba);
    void flushRow();
    /// The surface pixel that output pixel (x, y) of the stored picture becomes once upright.
    std::uint32_t* destination(std::uint32_t x, std::uint32_t y) const;

    std::uint32_t sourceWidth_;
    std::uint32_t sourceHeight_;
    std::uint32_t outputWidth_;
    std::uint32_t outputHeight_;
    ExifOrientation orientation_;
    CairoSurface surface_;
    unsigned char* pixels_ = nullptr;  // the surface's, while it is ours
    int stride_ = 0;
    std::vector<std::uint32_t> columnOf_;
    std::vector<std::uint32_t> columnWidths_;  // stored columns averaged into each output column
    std::vector<std::uint32_t> sums_;
    std::uint32_t pendingRows_ = 0;  // stored rows summed into the pending output row
    std::uint32_t rowsAdded_ = 0;
    std::uint32_t pendingOutputRow_ = 0;
};

}  // namespace Orvessa::PresentationRendering
