#include "RenderFixtures.hpp"

#include <png.h>

#include <cstdio>

#include <jpeglib.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace RenderFixtures {
namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

std::vector<png_byte> encodeRow(int width, int y, const PixelFunction& pixel, const PNGOptions& options) {
    std::vector<png_byte> row;
    const bool wide = options.bitDepth == 16;
    auto push = [&](int value) {
        row.push_back(static_cast<png_byte>(value));
        if (wide) row.push_back(static_cast<png_byte>(value));
    };
    for (int x = 0; x < width; ++x) {
        const RGBA c = pixel(x, y);
        switch (options.colorType) {
            case PNG_COLOR_TYPE_RGB_ALPHA:
                push(c.red);
                push(c.green);
                push(c.blue);
                push(c.alpha);
                break;
            case PNG_COLOR_TYPE_RGB:
                push(c.red);
                push(c.green);
                push(c.blue);
                break;
            case PNG_COLOR_TYPE_GRAY:
                push(c.red);
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                push(c.red);
                push(c.alpha);
                break;
            case PNG_COLOR_TYPE_PALETTE:
                row.push_back(static_cast<png_byte>(c == RGBA{255, 0, 0}   ? 0
                                                    : c == RGBA{0, 255, 0} ? 1
                                                    : c == RGBA{0, 0, 255} ? 2
                                                                           : 3));
                break;
            default:
                throw std::logic_error("colour type");
        }
    }
    return row;
}

}  // namespace

bool near(const RGBA& a, const RGBA& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(const RGBA& c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", " +
           std::to_string(c.alpha) + ")";
}

RGBA quadrants(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) return right ? RGBA{0, 255, 0} : RGBA{255, 0, 0};
    return right ? RGBA{255, 255, 255} : RGBA{0, 0, 255};
}

std::vector<std::uint8_t> pngFile(int width, int height, const PixelFunction& pixel, const PNGOptions& options) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png write");
    png_set_write_fn(png, &out, appendToVector, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), options.bitDepth,
                 options.colorType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
    }
    std::vector<std::uint8_t> exif;
    if (options.exifOrientation) {
        exif = exifBlock(*options.exifOrientation, false);
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < height; ++y) rows.push_back(encodeRow(width, y, pixel, options));
    for (int pass = 0; pass < passes; ++pass) {
        for (auto& row : rows) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto u32 = [&](std::vector<std::uint8_t>& to, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    u32(chunk, width);
    u32(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    u32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    u32(out, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

std::vector<std::uint8_t> exifBlock(int orientation, bool bigEndian) {
    std::vector<std::uint8_t> out;
    auto u16 = [&](int v) {
        const auto high = static_cast<std::uint8_t>(v >> 8);
        const auto low = static_cast<std::uint8_t>(v & 0xFF);
        if (bigEndian) {
            out.insert(out.end(), {high, low});
        } else {
            out.insert(out.end(), {low, high});
        }
    };
    auto u32 = [&](int v) {
        if (bigEndian) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    };
    out.push_back(bigEndian ? 'M' : 'I');
    out.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    u32(8);
    u16(1);
    u16(0x0112);
    u16(3);
    u32(1);
    u16(orientation);
    u16(0);
    u32(0);
    return out;
}

std::vector<std::uint8_t> jpegFile(int width, int height, const PixelFunction& pixel, std::optional<int> orientation,
                                   bool progressive, JPEGColors colors) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const int components = colors == JPEGColors::grey ? 1 : colors == JPEGColors::adobeCMYK ? 4 : 3;
    info.input_components = components;
    info.in_color_space = colors == JPEGColors::grey        ? JCS_GRAYSCALE
                          : colors == JPEGColors::adobeCMYK ? JCS_CMYK
                                                            : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (orientation) {
        // An XMP packet first, as many cameras write it: the EXIF block is the second APP1 segment.
        const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(xmp.data()),
                          static_cast<unsigned int>(xmp.size()));
        std::vector<std::uint8_t> app1{'E', 'x', 'i', 'f', 0, 0};
        const std::vector<std::uint8_t> block = exifBlock(*orientation, true);
        app1.insert(app1.end(), block.begin(), block.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), static_cast<unsigned int>(app1.size()));
    }
    std::vector<JSAMPLE> row;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        row.clear();
        for (int x = 0; x < width; ++x) {
            const RGBA c = pixel(x, y);
            // Grey takes the red channel. Adobe's CMYK is stored inverted: with no
            // black ink, the stored cyan, magenta and yellow read as red, green and blue.
            const std::array<int, 4> values{c.red, c.green, c.blue, 255};
            for (int i = 0; i < components; ++i)
                row.push_back(static_cast<JSAMPLE>(values[static_cast<std::size_t>(i)]));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> bytes = jpegFile(16, 16, [](int, int) { return RGBA{}; });
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return bytes;
        }
    }
    throw std::logic_error("no frame header");
}

Orvessa::PresentationModel::SharedBytes shared(std::vector<std::uint8_t> bytes) {
    return Orvessa::PresentationModel::SharedBytes(std::move(bytes));
}

namespace {

struct ReadCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

cairo_status_t readFromSpan(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (length > cursor->bytes.size() - cursor->offset) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(cursor->bytes.data() + cursor->offset, length, data);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Pixels Pixels::fromPNG(std::span<const std::uint8_t> png) {
    ReadCursor cursor{png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFromSpan, &cursor);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("not a PNG");
    }
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* context = cairo_create(argb);
    cairo_set_source_surface(context, surface, 0, 0);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    Pixels pixels = fromSurface(argb);
    cairo_surface_destroy(argb);
    cairo_surface_destroy(surface);
    return pixels;
}

Pixels Pixels::fromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Pixels pixels;
    pixels.width_ = cairo_image_surface_get_width(surface);
    pixels.height_ = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < pixels.height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        pixels.argb_.insert(pixels.argb_.end(), row, row + pixels.width_);
    }
    return pixels;
}

RGBA Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the image");
    const std::uint32_t p =
        argb_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const int alpha = static_cast<int>(p >> 24);
    auto straight = [&](int shift) {
        const int premultiplied = static_cast<int>((p >> shift) & 0xFF);
        return alpha == 0 ? 0 : (premultiplied * 255 + alpha / 2) / alpha;
    };
    return {straight(16), straight(8), straight(0), alpha};
}

}  // namespace RenderFixtures

// Fontconfig keeps a few blocks of its configuration unreachable after it
// loads it; sanitizer builds would report them as our leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
