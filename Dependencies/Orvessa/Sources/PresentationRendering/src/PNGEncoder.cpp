// PNG through libpng's row interface. libpng reports errors by longjmp, so the
// output and the row buffer live in a state made before setjmp.
#include "PNGEncoder.hpp"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace Orvessa::PresentationRendering {
namespace {

struct EncoderState {
    std::vector<std::uint8_t> output;
    std::vector<png_byte> row;
    bool written = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<EncoderState*>(png_get_io_ptr(png));
    state->output.insert(state->output.end(), data, data + length);
}

void flushNothing(png_structp) {}

void failSilently(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// One premultiplied native-endian ARGB pixel as straight RGBA bytes.
void straighten(std::uint32_t pixel, png_bytep out) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255) {  // most of a slide: nothing to divide
        out[0] = static_cast<png_byte>(pixel >> 16);
        out[1] = static_cast<png_byte>(pixel >> 8);
        out[2] = static_cast<png_byte>(pixel);
        out[3] = 255;
        return;
    }
    auto channel = [&](int shift) -> png_byte {
        const std::uint32_t value = (pixel >> shift) & 0xFF;
        return alpha == 0 ? 0 : static_cast<png_byte>((value * 255 + alpha / 2) / alpha);
    };
    out[0] = channel(16);
    out[1] = channel(8);
    out[2] = channel(0);
    out[3] = static_cast<png_byte>(alpha);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || pixels == nullptr) return std::nullopt;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    EncoderState state;
    state.row.resize(static_cast<std::size_t>(width) * 4);
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &state, writeBytes, flushNothing);
        // Flat slide areas compress well with the "sub" filter alone; zlib's
        // fastest level costs a few per cent in size and saves most of the time.
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, source + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
                straighten(pixel, &state.row[static_cast<std::size_t>(x) * 4]);
            }
            png_write_row(png, state.row.data());
        }
        png_write_end(png, info);
        state.written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!state.written) return std::nullopt;
    return std::move(state.output);
}

}  // namespace Orvessa::PresentationRendering
