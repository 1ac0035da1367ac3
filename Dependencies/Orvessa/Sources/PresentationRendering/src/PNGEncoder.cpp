#include "PNGEncoder.hpp"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace Orvessa::PresentationRendering {
namespace {

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;

    Writer() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png) info = png_create_info_struct(png);
    }
    ~Writer() { png_destroy_write_struct(&png, &info); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

bool isOpaque(const unsigned char* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

// One row of native-endian premultiplied ARGB32 as straight RGB or RGBA bytes.
void convertRow(const std::uint32_t* source, int width, bool opaque, std::uint8_t* out) {
    if (opaque) {
        // Nothing to unpremultiply: the colour bytes only move.
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[x];
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = source[x];
        const unsigned alpha = pixel >> 24;
        unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        if (alpha != 0xFF && alpha != 0) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        *out++ = static_cast<std::uint8_t>(red);
        *out++ = static_cast<std::uint8_t>(green);
        *out++ = static_cast<std::uint8_t>(blue);
        *out++ = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;

    const bool opaque = isOpaque(pixels, width, height, stride);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (opaque ? 3 : 4));
    std::vector<std::uint8_t> out;
    Writer writer;
    if (!writer.info) return std::nullopt;
    // libpng reports failures by jumping back here; nothing below owns memory the jump would leak.
    if (setjmp(png_jmpbuf(writer.png))) return std::nullopt;
    png_set_write_fn(writer.png, &out, appendBytes, flushNothing);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(writer.png, 1);
    // Slides are mostly flat colour, which deflate packs best and fastest unfiltered.
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < height; ++y) {
        convertRow(reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride), width,
                   opaque, row.data());
        png_write_row(writer.png, row.data());
    }
    png_write_end(writer.png, nullptr);
    return out;
}

}  // namespace Orvessa::PresentationRendering
