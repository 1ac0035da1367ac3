// JPEG through libjpeg-turbo, scaled down in the DCT by up to 1/8 before the
// area averaging of the rest. libjpeg reports errors by longjmp, so what owns
// memory lives in a heap-held state made before setjmp.
#include <cstdio>  // jpeglib.h needs FILE and size_t first.

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <vector>

#include "DownscalerFeed.hpp"
#include "ImageDecoders.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

/// A progressive file may ask for any number of scans, each a pass over every
/// coefficient; well-made files use about ten.
constexpr int maxScans = 500;
constexpr int exifMarker = JPEG_APP0 + 1;
/// The most libjpeg may hold at once: whole-picture coefficient buffers of a
/// progressive file beyond it stop the decode instead of being allocated.
constexpr long maxDecoderMemory = 256L * 1024 * 1024;

struct JPEGErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void failSilently(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JPEGErrors*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr, int) {}

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maxScans) failSilently(info);
}

struct JPEGState {
    JPEGErrors errors{};
    jpeg_progress_mgr progress{};
    jpeg_decompress_struct info{};
    bool created = false;
    int maxSize = 0;  // here rather than on the stack, which the error jump may leave stale
    std::optional<PixelDownscaler> downscaler;
    std::vector<JSAMPLE> row;            // CMYK, before it is multiplied out
    std::optional<DownscalerFeed> feed;  // after the downscaler, so it lets go of it first

    ~JPEGState() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

ExifOrientation orientationOf(const jpeg_decompress_struct& info) {
    // APP1 also carries XMP; the EXIF block is the one that starts "Exif\0\0".
    constexpr std::array<JOCTET, 6> exifHeader{'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != exifMarker || marker->data_length < exifHeader.size()) continue;
        if (std::equal(exifHeader.begin(), exifHeader.end(), marker->data)) {
            return readExifOrientation({marker->data, marker->data_length});
        }
    }
    return ExifOrientation::upright;
}

/// The largest DCT reduction (1/1 to 1/8) that keeps the longer side at least `maxSize`.
unsigned int reductionFor(unsigned int longer, int maxSize) {
    unsigned int denominator = 1;
    while (denominator < 8 && longer / (denominator * 2) >= static_cast<unsigned int>(maxSize)) denominator *= 2;
    return denominator;
}

/// The longest side the picture needs to cover `drawn` at one stored pixel per
/// device pixel on both axes, within 1 and `maxSize`.
int sizeForDrawing(JDIMENSION width, JDIMENSION height, ExifOrientation orientation, DrawnSize drawn, int maxSize) {
    const double uprightWidth = swapsSides(orientation) ? height : width;
    const double uprightHeight = swapsSides(orientation) ? width : height;
    const double scale = std::max(drawn.width / uprightWidth, drawn.height / uprightHeight);
    if (!std::isfinite(scale) || scale >= 1) return maxSize;
    const double needed = std::ceil(scale * std::max(uprightWidth, uprightHeight));
    return static_cast<int>(std::clamp(needed, 1.0, static_cast<double>(maxSize)));
}

/// `a * b / 255`, rounded, for 8-bit values, without a division: (a*b + 127) / 255
/// exactly, since a product of bytes never falls halfway between two multiples of 255.
TAVOLIN_PIXEL_LOOP std::uint8_t multiplyBytes(unsigned int a, unsigned int b) {
    const unsigned int t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

/// One decoded CMYK row (inverted, as Adobe writes it, or not) multiplied out to straight RGBA.
TAVOLIN_PIXEL_LOOP void cmykToRGBA(const jpeg_decompress_struct& info, const JSAMPLE* in, std::uint8_t* out,
                                   bool invertedCMYK) {
    const std::size_t width = info.output_width;
    const unsigned int flip = invertedCMYK ? 0u : 255u;  // x ^ 255 == 255 - x for a byte
    for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
        const unsigned int k = in[3] ^ flip;
        out[0] = multiplyBytes(in[0] ^ flip, k);
        out[1] = multiplyBytes(in[1] ^ flip, k);
        out[2] = multiplyBytes(in[2] ^ flip, k);
        out[3] = 255;
    }
}

}  // namespace

bool hasJPEGSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<RasterImage> decodeJPEG(std::span<const std::uint8_t> bytes, int maxSize,
                                      std::optional<DrawnSize> drawn) {
    if (!hasJPEGSignature(bytes)) return std::nullopt;
    auto state = std::make_unique<JPEGState>();
    jpeg_decompress_struct& info = state->info;
    info.err = jpeg_std_error(&state->errors.manager);
    state->errors.manager.error_exit = failSilently;
    state->errors.manager.emit_message = ignoreMessage;
    if (setjmp(state->errors.jump)) return std::nullopt;

    jpeg_create_decompress(&info);
    state->created = true;
    info.mem->max_memory_to_use = maxDecoderMemory;
    state->progress.progress_monitor = limitScans;
    info.progress = &state->progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, exifMarker, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (!PixelDownscaler::accepts(info.image_width, info.image_height)) return std::nullopt;

    const ExifOrientation orientation = orientationOf(info);
    state->maxSize =
        drawn ? sizeForDrawing(info.image_width, info.image_height, orientation, *drawn, maxSize) : maxSize;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Colour pictures come out as the RGBA rows the downscaler takes.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = reductionFor(std::max(info.image_width, info.image_height), state->maxSize);
    jpeg_start_decompress(&info);

    state->downscaler.emplace(info.output_width, info.output_height, state->maxSize, orientation);
    if (!state->downscaler->isReady()) return std::nullopt;
    if (cmyk) state->row.resize(std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components));
    // The rows are averaged on another worker while the next ones are decoded.
    state->feed.emplace(*state->downscaler, std::size_t{info.output_width} * 4);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* rgba = state->feed->nextRow();
        JSAMPROW row = cmyk ? state->row.data() : rgba;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return std::nullopt;
        if (cmyk) cmykToRGBA(info, state->row.data(), rgba, info.saw_Adobe_marker != 0);
    }
    state->feed->finish();
    jpeg_finish_decompress(&info);
    return state->downscaler->finish();
}

}  // namespace Orvessa::PresentationRendering
