#include "PNGEncoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include <Platform/Tasks.hpp>
#include <zlib.h>

namespace Orvessa::PresentationRendering {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fast deflate: a slide image is written once and read once.
constexpr int compressionLevel = 1;
// Rows of about this much raw data are deflated as one strip, each strip on its own
// worker. Fixed rather than derived from the worker count, so the bytes written do
// not depend on the machine; smaller images are one strip.
constexpr std::size_t stripBytes = 256 * 1024;
// Deflate's window: how far back a strip may refer into the one before it.
constexpr std::size_t windowBytes = 32 * 1024;
// Splitting the image data over several IDAT chunks keeps each one a modest read for decoders.
constexpr std::size_t maxIDATBytes = 256 * 1024;

constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t colourTypeRGB = 2;
constexpr std::uint8_t colourTypeRGBA = 6;
constexpr std::uint8_t filterNone = 0;

void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t length) {
    appendBigEndian(out, static_cast<std::uint32_t>(length));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    if (length > 0) out.insert(out.end(), data, data + length);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(type.size() + length));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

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

// A run of whole rows of the filtered image data.
struct Strip {
    std::size_t firstRow = 0;
    std::size_t endRow = 0;
    std::size_t begin = 0;  // in bytes
    std::size_t end = 0;
};

struct DeflatedStrip {
    Bytes bytes;
    uLong adler = 1;
    bool ok = false;
};

// Raw deflate of one strip. Every strip but the last ends on a byte boundary
// (a sync flush), so the strips joined make one deflate stream; each is primed
// with the data before it, so matches may still reach back across the seam.
DeflatedStrip deflateStrip(const Bytes& data, Strip strip, bool last) {
    DeflatedStrip result;
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return result;
    const std::size_t length = strip.end - strip.begin;
    const std::size_t dictionary = std::min(strip.begin, windowBytes);
    bool ok = dictionary == 0 || deflateSetDictionary(&stream, data.data() + strip.begin - dictionary,
                                                      static_cast<uInt>(dictionary)) == Z_OK;
    if (ok) {
        // Room for the worst case plus the flush marker, so one call does it all.
        result.bytes.resize(deflateBound(&stream, static_cast<uLong>(length)) + 16);
        stream.next_in = const_cast<Bytef*>(data.data() + strip.begin);
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = result.bytes.data();
        stream.avail_out = static_cast<uInt>(result.bytes.size());
        const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = (last ? status == Z_STREAM_END : status == Z_OK) && stream.avail_in == 0;
        result.bytes.resize(result.bytes.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    result.adler = adler32(1L, data.data() + strip.begin, static_cast<uInt>(length));
    result.ok = ok;
    return result;
}

std::vector<Strip> stripsOf(std::size_t rowBytes, std::size_t rows) {
    const std::size_t rowsPerStrip = std::max<std::size_t>(1, stripBytes / rowBytes);
    std::vector<Strip> strips;
    for (std::size_t row = 0; row < rows; row += rowsPerStrip) {
        const std::size_t endRow = std::min(rows, row + rowsPerStrip);
        strips.push_back({row, endRow, row * rowBytes, endRow * rowBytes});
    }
    return strips;
}

// The zlib stream of the filtered data, its strips deflated at once on the task pool.
std::optional<Bytes> compress(const Bytes& data, const std::vector<Strip>& strips) {
    const std::vector<DeflatedStrip> deflated = Platform::TaskGroup::map<DeflatedStrip>(
        strips.size(),
        [&](std::size_t index) { return deflateStrip(data, strips[index], index + 1 == strips.size()); });

    // The header of a 32 KB window at the fastest level, then the strips and the checksum of all the data.
    Bytes stream{0x78, 0x01};
    uLong adler = 1;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        if (!deflated[index].ok) return std::nullopt;
        stream.insert(stream.end(), deflated[index].bytes.begin(), deflated[index].bytes.end());
        adler = adler32_combine(adler, deflated[index].adler,
                                static_cast<z_off_t>(strips[index].end - strips[index].begin));
    }
    appendBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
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
    // Each row is its filter byte, then the pixels. Slides are mostly flat colour,
    // which deflate packs best and fastest unfiltered.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    const std::vector<Strip> strips = stripsOf(rowBytes, static_cast<std::size_t>(height));
    Bytes filtered(rowBytes * static_cast<std::size_t>(height));
    Platform::TaskGroup::forEach(strips.size(), [&](std::size_t index) {
        for (std::size_t y = strips[index].firstRow; y < strips[index].endRow; ++y) {
            std::uint8_t* row = filtered.data() + y * rowBytes;
            row[0] = filterNone;
            convertRow(reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride), width,
                       opaque, row + 1);
        }
    });
    const std::optional<Bytes> stream = compress(filtered, strips);
    if (!stream) return std::nullopt;

    Bytes header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample; deflate, the five adaptive filters, no interlacing.
    header.insert(header.end(), {8, opaque ? colourTypeRGB : colourTypeRGBA, 0, 0, 0});

    Bytes out(signature.begin(), signature.end());
    out.reserve(out.size() + stream->size() + stream->size() / maxIDATBytes * 12 + 64);
    appendChunk(out, "IHDR", header.data(), header.size());
    for (std::size_t at = 0; at < stream->size(); at += maxIDATBytes) {
        appendChunk(out, "IDAT", stream->data() + at, std::min(maxIDATBytes, stream->size() - at));
    }
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace Orvessa::PresentationRendering
