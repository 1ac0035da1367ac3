// PNG through libpng's row interface. libpng reports errors by longjmp, so
// everything that owns memory lives in a heap-held state made before setjmp,
// and the read callback keeps no objects of its own.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

#include "ImageDecoders.hpp"
#include "PixelDownscaler.hpp"
#include "PlainPNG.hpp"

namespace Orvessa::PresentationRendering {
namespace {

/// Ancillary chunks (text, ICC profiles) larger than this stop the decode.
constexpr png_alloc_size_t maxChunkBytes = 8 * 1024 * 1024;

struct PNGState {
    std::span<const std::uint8_t> input;
    std::size_t offset = 0;
    std::optional<PixelDownscaler> downscaler;
    std::vector<png_byte> pixels;
    std::optional<RasterImage> image;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PNGState*>(png_get_io_ptr(png));
    if (count > state->input.size() - state->offset) png_error(png, "truncated");
    std::copy_n(state->input.data() + state->offset, count, out);
    state->offset += count;
}

void failSilently(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct PNGReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PNGReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

ExifOrientation orientationOf(png_structp png, png_infop info) {
#ifdef PNG_eXIf_SUPPORTED
    png_uint_32 size = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &size, &exif) != 0 && exif != nullptr) {
        return readExifOrientation({exif, size});
    }
#endif
    return ExifOrientation::upright;
}

/// Every pixel as 8-bit straight RGBA, whatever the stored colour type and depth.
void requestRGBA(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

}  // namespace

bool hasPNGSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<RasterImage> decodePNG(std::span<const std::uint8_t> bytes, int maxSize) {
    if (!hasPNGSignature(bytes)) return std::nullopt;
    // libpng reserves some chunks (eXIf) at their declared length before reading them, so
    // a few bytes claiming gigabytes would cost that much memory: every chunk must fit.
    std::optional<std::vector<PNGChunk>> chunks = pngChunks(bytes);
    if (!chunks) return std::nullopt;
    if (std::optional<PlainPNG> plain = PlainPNG::of(std::move(*chunks))) return plain->decode(maxSize);
    auto state = std::make_unique<PNGState>();
    state->input = bytes;
    PNGReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    if (read.png == nullptr) return std::nullopt;
    read.info = png_create_info_struct(read.png);
    if (read.info == nullptr) return std::nullopt;
    png_structp png = read.png;
    png_infop info = read.info;
    if (setjmp(png_jmpbuf(png))) return std::nullopt;

    png_set_read_fn(png, state.get(), readBytes);
    png_set_user_limits(png, PixelDownscaler::maxSourceSide, PixelDownscaler::maxSourceSide);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!PixelDownscaler::accepts(width, height)) return std::nullopt;

    requestRGBA(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) return std::nullopt;

    state->downscaler.emplace(width, height, maxSize, orientationOf(png, info));
    if (!state->downscaler->isReady()) return std::nullopt;
    if (passes == 1) {
        state->pixels.resize(std::size_t{width} * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, state->pixels.data(), nullptr);
            state->downscaler->addRow(state->pixels.data());
        }
    } else {
        // Interlaced rows are only whole after the last pass: keep the full picture (bounded by accepts()).
        state->pixels.resize(std::size_t{width} * 4 * height);
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, state->pixels.data() + std::size_t{y} * width * 4, nullptr);
            }
        }
        for (png_uint_32 y = 0; y < height; ++y) {
            state->downscaler->addRow(state->pixels.data() + std::size_t{y} * width * 4);
        }
    }
    state->image = state->downscaler->finish();
    return std::move(state->image);
}

}  // namespace Orvessa::PresentationRendering
