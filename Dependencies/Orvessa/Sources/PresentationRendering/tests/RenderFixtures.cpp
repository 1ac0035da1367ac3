/*
 * Makes image files in memory for tests and reads rendered pixels back for comparison. The picture
 * writers take a function that gives the colour at each position and pass it through libpng,
 * libjpeg, giflib, libtiff or, for BMP, code of their own, returning the finished bytes. Other
 * functions make bare headers, false sizes or damaged copies for tests of refusal. On the way
 * back, Pixels copies a Cairo surface into its own memory and at() undoes the premultiplied alpha,
 * so results can be compared with the colours that went in.
 */
#include "RenderFixtures.hpp"

#include <png.h>

#include <cstdio>

#include <jpeglib.h>

#include <zlib.h>

#include <gif_lib.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

namespace RenderFixtures {
namespace {

// libpng calls this for each piece of output. The pointer it gets back is the vector that pngFile
// registered with png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// There is nothing to flush for a vector. A null pointer in its place would make libpng use its
// default flush, which treats the output pointer as a FILE.
void noFlush(png_structp) {}

std::vector<png_byte> encodeRow(int width, int y, const PixelFunction& pixel, const PNGOptions& options) {
    std::vector<png_byte> row;
    const bool wide = options.bitDepth == 16;
    // A 16-bit sample is the 8-bit value written twice, which scales it exactly: 255 becomes
    // 0xFFFF and 80 becomes 0x5050. With equal bytes their order does not matter.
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
            // Both grey types take the red channel as the grey value.
            case PNG_COLOR_TYPE_GRAY:
                push(c.red);
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                push(c.red);
                push(c.alpha);
                break;
            case PNG_COLOR_TYPE_PALETTE:
                // These indices must match the order of the palette in pngFile. A colour other
                // than red, green and blue gets index 3, white. An index is a single byte, so it
                // does not go through push.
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

// Each channel may differ by up to the tolerance, inclusive, and alpha counts like the others.
bool near(const RGBA& a, const RGBA& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(const RGBA& c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", " +
           std::to_string(c.alpha) + ")";
}

RGBA quadrants(int x, int y, int width, int height) {
    // The middle column and row belong to the right and bottom halves, so with an odd size those
    // are larger: a width of 5 gives 2 columns on the left and 3 on the right.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) return right ? RGBA{0, 255, 0} : RGBA{255, 0, 0};
    return right ? RGBA{255, 255, 255} : RGBA{0, 0, 255};
}

PixelFunction quadrantsOf(int width, int height) {
    // Captures the size by value, so the function can be kept after this call returns.
    return [=](int x, int y) { return quadrants(x, y, width, height); };
}

void decodeEachCutAndFlip(const std::vector<std::uint8_t>& file) {
    // Each step decodes the first size bytes, then a full copy with only the byte at that position
    // changed, so a file of 100 bytes is decoded 200 times. The results are dropped; the calls
    // just have to return.
    for (std::size_t size = 0; size < file.size(); ++size) {
        (void)Orvessa::PresentationRendering::RasterImage::decode(std::span(file).first(size));
        std::vector<std::uint8_t> damaged = file;
        damaged[size] ^= 0x5A;
        (void)Orvessa::PresentationRendering::RasterImage::decode(damaged);
    }
}

std::vector<std::uint8_t> pngFile(int width, int height, const PixelFunction& pixel, const PNGOptions& options) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where it is turned into an exception.
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png write");
    png_set_write_fn(png, &out, appendToVector, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), options.bitDepth,
                 options.colorType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette picture needs its PLTE chunk before the pixels. The order of these colours is the
    // one encodeRow's indices refer to.
    if (options.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
    }
    std::vector<std::uint8_t> exif;
    if (options.exifOrientation) {
        // The chunk holds the bare block, little-endian here, without the six-byte prefix that
        // jpegFile has to add.
        exif = exifBlock(*options.exifOrientation, false);
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    if (options.compressionLevel) png_set_compression_level(png, *options.compressionLevel);
    // Writes the chunks that precede the pixels, so all the settings above must be made first.
    png_write_info(png, info);
    // Gives 7 for an interlaced picture and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    std::vector<std::vector<png_byte>> rows;
    // The rows are encoded once, beforehand, because each pass of an interlaced picture is given
    // all of them again and libpng picks out the pixels that belong to the pass.
    for (int y = 0; y < height; ++y) rows.push_back(encodeRow(width, y, pixel, options));
    for (int pass = 0; pass < passes; ++pass) {
        for (auto& row : rows) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The signature and a complete IHDR chunk with a correct checksum, 33 bytes in all, and no pixel
// data. A reader gets as far as the claimed size without the file having to be large.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto u32 = [&](std::vector<std::uint8_t>& to, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // The type is kept with the data because the checksum covers both, while the length counts
    // only the 13 bytes of data: two sizes of 4 bytes and five single bytes.
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    u32(chunk, width);
    u32(chunk, height);
    // Eight bits per channel, colour type RGBA, then the standard compression and filter methods
    // and no interlacing.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    u32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    u32(out, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

// Builds a 26-byte TIFF block whose directory has a single entry, the orientation. The value is
// not checked, so tests can ask for any. Tests that damage the block rely on its layout: entry
// count at byte 8, tag at 10, value at 18.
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
    // The order of the halves follows the byte order too: 8 is written as 00 00 00 08 or as 08 00
    // 00 00.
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
    // The directory starts at byte 8, directly after this header.
    u32(8);
    u16(1);
    u16(0x0112);
    // Type 3 is a 16-bit number, and one of them follows.
    u16(3);
    u32(1);
    // A short value sits at the start of its 4-byte field, with padding after it. Writing it with
    // u32 would put it in the wrong half of a big-endian block.
    u16(orientation);
    u16(0);
    // No further directory follows.
    u32(0);
    return out;
}

std::vector<std::uint8_t> jpegFile(int width, int height, const PixelFunction& pixel, std::optional<int> orientation,
                                   bool progressive, JPEGColors colors) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and updates these two variables; the buffer then belongs
    // to this function, which frees it at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const int components = colors == JPEGColors::grey ? 1 : colors == JPEGColors::adobeCMYK ? 4 : 3;
    info.input_components = components;
    info.in_color_space = colors == JPEGColors::grey        ? JCS_GRAYSCALE
                          : colors == JPEGColors::adobeCMYK ? JCS_CMYK
                                                            : JCS_RGB;
    // Must follow the input colour space, from which it chooses the stored one: RGB is stored as
    // YCbCr, while CMYK stays CMYK and gets an Adobe marker.
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization tables within the baseline format, whose frame marker
    // jpegClaiming searches for.
    jpeg_set_quality(&info, 95, TRUE);
    // Comes after the defaults, because the scan script depends on the number of components they
    // set.
    if (progressive) jpeg_simple_progression(&info);
    // Extra markers may be written only after this call and before the first row of pixels.
    jpeg_start_compress(&info, TRUE);
    if (orientation) {
        // An XMP packet first, as many cameras write it: the EXIF block is the second APP1 segment.
        const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(xmp.data()),
                          static_cast<unsigned int>(xmp.size()));
        std::vector<std::uint8_t> app1{'E', 'x', 'i', 'f', 0, 0};
        // Big-endian here and little-endian in pngFile, so between them the two formats bring both
        // byte orders to the decoder.
        const std::vector<std::uint8_t> block = exifBlock(*orientation, true);
        app1.insert(app1.end(), block.begin(), block.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), static_cast<unsigned int>(app1.size()));
    }
    std::vector<JSAMPLE> row;
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        row.clear();
        for (int x = 0; x < width; ++x) {
            const RGBA c = pixel(x, y);
            // Grey takes the red channel. Adobe's CMYK is stored inverted: with no
            // black ink, the stored cyan, magenta and yellow read as red, green and blue.
            const std::array<int, 4> values{c.red, c.green, c.blue, 255};
            // Takes the first 1, 3 or 4 values. Green goes out as 0 for grey, as 0, 255, 0 for RGB
            // and as 0, 255, 0, 255 for CMYK.
            for (int i = 0; i < components; ++i)
                row.push_back(static_cast<JSAMPLE>(values[static_cast<std::size_t>(i)]));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The last bytes are written out here, so buffer and size are final only after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Makes a real 16 × 16 JPEG and overwrites the size in its frame header, so the file is sound
// except that it claims other dimensions.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> bytes = jpegFile(16, 16, [](int, int) { return RGBA{}; });
    // Starts after the two-byte start marker. The bound on i + 8 keeps the writes below inside the
    // file.
    for (std::size_t i = 2; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, then the height and
            // the width, each with its high byte first: 8193 is written as 0x20, 0x01.
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return bytes;
        }
    }
    throw std::logic_error("no frame header");
}

namespace {

/// The picture's distinct opaque colours in order of appearance, and each pixel's index
/// among them; pixels with alpha 0 get the index after the last colour.
struct IndexedPicture {
    std::vector<RGBA> colors;
    // Stored row by row, so the pixel at (x, y) is at y * width + x.
    std::vector<int> indices;
    int transparent = 0;
};

// Works in two passes, since the index for transparent pixels is known only when all colours have
// been counted. The pixels red, clear, green are first noted as 0, -1, 1; with two colours found,
// the clear one becomes 2.
IndexedPicture indexed(int width, int height, const PixelFunction& pixel) {
    IndexedPicture picture;
    std::vector<std::pair<int, int>> transparentAt;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGBA color = pixel(x, y);
            if (color.alpha == 0) {
                transparentAt.emplace_back(x, y);
                picture.indices.push_back(-1);
                continue;
            }
            const auto found = std::find(picture.colors.begin(), picture.colors.end(), color);
            // For a new colour, found is the end of the list, so the index equals the current
            // size, the place where the next line puts it. The index must be taken first, because
            // push_back invalidates found.
            picture.indices.push_back(static_cast<int>(found - picture.colors.begin()));
            if (found == picture.colors.end()) picture.colors.push_back(color);
        }
    }
    picture.transparent = static_cast<int>(picture.colors.size());
    for (int& index : picture.indices) {
        if (index < 0) index = picture.transparent;
    }
    // With at most 255 colours the transparent index is at most 255 and still fits in a byte. In a
    // GIF it also leaves entry 255 free for the second frame.
    if (picture.colors.size() > 255) throw std::runtime_error("too many colours for a palette");
    return picture;
}

// UserData is the vector given to EGifOpen. giflib takes a return value other than the requested
// length as a failed write.
int writeToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Writes the low 16 bits, low byte first, as BMP stores its numbers: 0x1234 becomes 34 12.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

}  // namespace

// Writes two frames: the picture, with its clear pixels marked transparent, then one filled with
// magenta. A reader that shows the second in place of the first gives itself away by the colour.
std::vector<std::uint8_t> gifFile(int width, int height, const PixelFunction& pixel, const GIFOptions& options) {
    const IndexedPicture picture = indexed(width, height, pixel);
    // All 256 entries are present because a GIF colour table must have a power of two as its size;
    // unused ones stay black.
    std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < picture.colors.size(); ++i) {
        const RGBA& c = picture.colors[i];
        colors[i] = {static_cast<GifByteType>(c.red), static_cast<GifByteType>(c.green),
                     static_cast<GifByteType>(c.blue)};
    }
    colors[255] = {255, 0, 255};  // the second frame's colour
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToVector, &error);
    if (gif == nullptr) throw std::runtime_error("gif open");
    // Selects the 89a version, to which the transparency extension below belongs. It must be set
    // before the screen description writes the header.
    EGifSetGifVersion(gif, true);
    // The screen is at least as large as the picture, whatever the options say. From here on ok
    // short-circuits, so nothing more is written after the first failure.
    bool ok = EGifPutScreenDesc(gif, std::max(options.screenWidth, width), std::max(options.screenHeight, height), 8, 0,
                                map) == GIF_OK;
    // The control block applies to the image that follows it, so it goes out before the first
    // image description. If the picture has no clear pixels, the index it names is used by none of
    // them.
    GraphicsControlBlock control{};
    control.TransparentColor = picture.transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, options.left, options.top, width, height, options.interlaced, nullptr) == GIF_OK;
    // Rows go out in the order they are stored: an interlaced picture's in its four passes.
    std::vector<int> order;
    if (options.interlaced) {
        // For a height of 8 the passes write row 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < height; y += step) order.push_back(y);
        }
    } else {
        for (int y = 0; y < height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y : order) {
        for (int x = 0; x < width; ++x)
            line[static_cast<std::size_t>(x)] =
                static_cast<GifPixelType>(picture.indices[static_cast<std::size_t>(y * width + x)]);
        ok = ok && EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::fill(line.begin(), line.end(), GifPixelType{255});
    for (int y = 0; y < height; ++y) ok = ok && EGifPutLine(gif, line.data(), width) == GIF_OK;
    // The close comes first in the expression so that it runs even after an earlier failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) throw std::runtime_error("gif write");
    return out;
}

// Writes two pages, the picture and then an all-white one of the same size and layout, through a
// temporary file that is read back and removed.
std::vector<std::uint8_t> tiffFile(int width, int height, const PixelFunction& pixel, const TIFFOptions& options) {
    char name[] = "/tmp/render-fixture-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0) throw std::runtime_error("tiff temporary file");
    // mkstemp creates the file so that the name is taken; libtiff opens it again by name, so this
    // descriptor is not needed.
    close(descriptor);
    TIFF* tiff = TIFFOpen(name, "w");
    if (tiff == nullptr) throw std::runtime_error("tiff open");
    const std::array<RGBA, 4> palette{red, green, blue, white};
    // Writes one complete page: its tags, its pixels and then its directory.
    auto page = [&](const PixelFunction& colorAt) {
        const bool rgba = options.colors == TIFFColors::rgba;
        const int samples = options.colors == TIFFColors::rgb ? 3 : rgba ? 4 : 1;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, options.compressed ? COMPRESSION_LZW : COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                     samples >= 3                            ? PHOTOMETRIC_RGB
                     : options.colors == TIFFColors::palette ? PHOTOMETRIC_PALETTE
                                                             : PHOTOMETRIC_MINISBLACK);
        if (rgba) {
            // Says that the colours are stored as they are, not multiplied by alpha.
            const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (options.colors == TIFFColors::palette) {
            // The colour map has 16-bit values and one entry for each possible 8-bit index.
            // Multiplying by 257 stretches the range exactly: 255 becomes 65,535.
            std::vector<std::uint16_t> r(256), g(256), b(256);
            for (std::size_t i = 0; i < palette.size(); ++i) {
                r[i] = static_cast<std::uint16_t>(palette[i].red * 257);
                g[i] = static_cast<std::uint16_t>(palette[i].green * 257);
                b[i] = static_cast<std::uint16_t>(palette[i].blue * 257);
            }
            TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        }
        // Only the tag is written; the pixels keep the order in which the function gives them.
        if (options.orientation) TIFFSetField(tiff, TIFFTAG_ORIENTATION, *options.orientation);
        auto sample = [&](int x, int y, std::uint8_t* out) {
            const RGBA c = colorAt(x, y);
            if (options.colors == TIFFColors::palette) {
                // A colour outside the four gets index 4, whose entry in the map is black.
                out[0] = static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
                return;
            }
            const int values[] = {c.red, c.green, c.blue, c.alpha};
            // Grey has one sample and so takes the red channel.
            for (int i = 0; i < samples; ++i) out[i] = static_cast<std::uint8_t>(values[i]);
        };
        const auto pixelBytes = static_cast<std::size_t>(samples);
        if (options.tiled) {
            constexpr int tile = 16;
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
            std::vector<std::uint8_t> bytes(tile * tile * pixelBytes);
            for (int ty = 0; ty < height; ty += tile) {
                for (int tx = 0; tx < width; tx += tile) {
                    // Tiles are stored at full size even where the picture ends inside one, so the
                    // rest must be zero and not left over from the previous tile. At a width of
                    // 20, the second tile has 4 columns of picture and 12 of padding.
                    std::fill(bytes.begin(), bytes.end(), 0);
                    for (int y = ty; y < std::min(ty + tile, height); ++y) {
                        for (int x = tx; x < std::min(tx + tile, width); ++x) {
                            sample(x, y,
                                   bytes.data() + static_cast<std::size_t>((y - ty) * tile + (x - tx)) * pixelBytes);
                        }
                    }
                    TIFFWriteTile(tiff, bytes.data(), static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 0,
                                  0);
                }
            }
        } else {
            // Few rows to a strip, so that even a small picture has several: 8 rows make strips of
            // 3, 3 and 2.
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
            std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * pixelBytes);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) sample(x, y, row.data() + static_cast<std::size_t>(x) * pixelBytes);
                TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
            }
        }
        // Finishes the page and begins an empty one, which is why page sets all its tags anew on
        // each call.
        TIFFWriteDirectory(tiff);
    };
    page(pixel);
    page([](int, int) { return white; });
    // Closing writes out what libtiff still holds, so it must happen before the file is read back.
    TIFFClose(tiff);
    std::ifstream file(name, std::ios::binary);
    std::vector<std::uint8_t> out{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(name);
    return out;
}

// A 14-byte file header and a 40-byte picture header, 54 bytes together, with no pixels after
// them. Negative sizes keep their bit pattern, so a top-down height can be claimed as well.
std::vector<std::uint8_t> bmpHeaderOnly(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> out{'B', 'M'};
    putU32(out, 54);
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(height));
    putU16(out, 1);
    putU16(out, 24);
    // The remaining six fields, from the compression to the colour counts, are left at zero, which
    // means uncompressed.
    for (int i = 0; i < 6; ++i) putU32(out, 0);
    return out;
}

// The pixel data is built first, because the headers state its length and offset. Up to 8 bits per
// pixel the picture goes through a palette; above that the colours are stored directly.
std::vector<std::uint8_t> bmpFile(int width, int height, const PixelFunction& pixel, const BMPOptions& options) {
    const int depth = options.bitCount;
    const bool paletted = depth <= 8;
    const IndexedPicture picture = paletted ? indexed(width, height, pixel) : IndexedPicture{};
    // The depth limits the palette: 4 bits leave room for 16 colours.
    if (paletted && picture.colors.size() > (std::size_t{1} << depth)) throw std::runtime_error("bmp palette");
    // Rows bottom first unless top-down.
    std::vector<int> rows;
    for (int i = 0; i < height; ++i) rows.push_back(options.topDown ? i : height - 1 - i);

    std::vector<std::uint8_t> pixels;
    auto indexAt = [&](int x, int y) {
        return static_cast<std::uint8_t>(picture.indices[static_cast<std::size_t>(y * width + x)]);
    };
    if (options.runLength) {
        for (int y : rows) {
            // Encoded runs of one index (for four bits, a pair of nibbles of the same index).
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && run < 255 && indexAt(x + run, y) == indexAt(x, y)) ++run;
                const std::uint8_t index = indexAt(x, y);
                // The run length is one byte, hence the limit of 255: a row of 300 equal pixels
                // becomes runs of 255 and 45. At four bits, index 3 is written as 0x33, since the
                // two nibbles alternate along the run.
                pixels.push_back(static_cast<std::uint8_t>(run));
                pixels.push_back(depth == 4 ? static_cast<std::uint8_t>(index << 4 | index) : index);
                x += run;
            }
            // The pair 0, 0 ends a line, and 0, 1 after the last row ends the picture.
            pixels.insert(pixels.end(), {0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
    } else {
        // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits; (120 +
        // 31) / 32 gives 4 units, so 16 bytes, one of them padding.
        const std::size_t stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 31) / 32 * 4;
        for (int y : rows) {
            std::vector<std::uint8_t> row(stride, 0);
            for (int x = 0; x < width; ++x) {
                const RGBA c = pixel(x, y);
                if (paletted) {
                    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(depth);
                    // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 is
                    // shifted by 4 and x = 1 by 0.
                    row[bit / 8] |= static_cast<std::uint8_t>(indexAt(x, y) << (8 - depth - static_cast<int>(bit % 8)));
                } else if (depth == 16) {
                    // Keeps the top five bits of each channel, with the highest bit of the word
                    // unused: white becomes 0x7FFF. The low byte is written first.
                    const auto value =
                        static_cast<std::uint16_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3);
                    row[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(value);
                    row[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
                } else {
                    // BMP stores blue first, then green and red.
                    std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(depth / 8);
                    p[0] = static_cast<std::uint8_t>(c.blue), p[1] = static_cast<std::uint8_t>(c.green),
                    p[2] = static_cast<std::uint8_t>(c.red);
                    if (depth == 32) p[3] = static_cast<std::uint8_t>(options.alpha ? c.alpha : 0);
                }
            }
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }

    // Alpha needs the longer header, which has room for the channel masks.
    const std::uint32_t headerSize = options.alpha ? 124 : 40;
    const std::size_t paletteCount = paletted ? std::size_t{1} << depth : 0;
    // The pixels start after both headers and the palette: at 8 bits that is 14 + 40 + 256 × 4 =
    // 1078.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + headerSize + paletteCount * 4);
    std::vector<std::uint8_t> out{'B', 'M'};
    putU32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    putU32(out, 0);
    putU32(out, offset);
    putU32(out, headerSize);
    putU32(out, static_cast<std::uint32_t>(width));
    // A negative height tells the reader that the rows run from the top down, matching the order
    // chosen above.
    putU32(out, static_cast<std::uint32_t>(options.topDown ? -height : height));
    putU16(out, 1);
    putU16(out, static_cast<std::uint32_t>(depth));
    // The format's codes: 1 for 8-bit runs, 2 for 4-bit runs, 3 for channels given by masks and 0
    // for plain pixels.
    const std::uint32_t compression = options.runLength ? (depth == 8 ? 1 : 2) : options.alpha ? 3 : 0;
    putU32(out, compression);
    putU32(out, static_cast<std::uint32_t>(pixels.size()));
    putU32(out, 2835);
    putU32(out, 2835);
    // A colour count of zero stands for the full table of the depth, which is why the palette
    // below is written out to its full length.
    putU32(out, 0);
    putU32(out, 0);
    if (options.alpha) {
        // Masks for red, green, blue and alpha within a little-endian word, matching the B, G, R,
        // A bytes written above. The resize then fills the rest of the header with zeros.
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) putU32(out, mask);
        out.resize(14 + headerSize, 0);
    }
    for (std::size_t i = 0; i < paletteCount; ++i) {
        // Entries beyond the picture's own colours are padded with black.
        const RGBA c = i < picture.colors.size() ? picture.colors[i] : black;
        out.insert(out.end(), {static_cast<std::uint8_t>(c.blue), static_cast<std::uint8_t>(c.green),
                               static_cast<std::uint8_t>(c.red), 0});
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Orvessa::PresentationModel::SharedBytes shared(std::vector<std::uint8_t> bytes) {
    return Orvessa::PresentationModel::SharedBytes(std::move(bytes));
}

namespace {

// What readFromSpan has left to read. The offset never passes the end, because it moves only after
// a request has been found to fit.
struct ReadCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

cairo_status_t readFromSpan(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    // The offset is at most the size, so the subtraction cannot wrap. A request that goes past the
    // end is refused whole, which makes Cairo report a cut file as an error.
    if (length > cursor->bytes.size() - cursor->offset) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(cursor->bytes.data() + cursor->offset, length, data);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Pixels Pixels::fromPNG(std::span<const std::uint8_t> png) {
    ReadCursor cursor{png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFromSpan, &cursor);
    // Cairo returns a surface even on failure, with the error in its status, and that surface has
    // to be destroyed as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("not a PNG");
    }
    // A PNG may load in another pixel format, so it is painted onto an ARGB32 surface, the layout
    // that fromSurface and at() rely on.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* context = cairo_create(argb);
    cairo_set_source_surface(context, surface, 0, 0);
    // SOURCE replaces the target's pixels, alpha included, where the default operator would blend
    // over them.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_paint(context);
    cairo_destroy(context);
    // Copies the pixels, so both surfaces can be destroyed afterwards.
    Pixels pixels = fromSurface(argb);
    cairo_surface_destroy(argb);
    cairo_surface_destroy(surface);
    return pixels;
}

// Expects an image surface with 32-bit pixels. The surface stays the caller's; the result holds
// its own copy.
Pixels Pixels::fromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Pixels pixels;
    pixels.width_ = cairo_image_surface_get_width(surface);
    pixels.height_ = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride may be larger than the visible row, so the rows are copied one at a time and any
    // padding is left out.
    for (int y = 0; y < pixels.height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        pixels.argb_.insert(pixels.argb_.end(), row, row + pixels.width_);
    }
    return pixels;
}

// Returns the colour with the alpha multiplication undone, so it can be compared with what a
// PixelFunction gave. A position outside the picture throws.
RGBA Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside the image");
    const std::uint32_t p =
        argb_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const int alpha = static_cast<int>(p >> 24);
    auto straight = [&](int shift) {
        const int premultiplied = static_cast<int>((p >> shift) & 0xFF);
        // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (64 × 255 + 64) /
        // 128 = 128. Under alpha 0 no colour survives, so 0 is returned and the division avoided.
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
