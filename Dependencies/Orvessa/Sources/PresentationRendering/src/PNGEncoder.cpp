#include "PNGEncoder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include <Platform/BigEndian.hpp>
#include <Platform/Tasks.hpp>
#include <zlib.h>

namespace Orvessa::PresentationRendering {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fast deflate: a slide image is written once and read once.
constexpr int compressionLevel = 1;
// Rows of about this much raw data are deflated as one strip, each strip on its own
// worker and into its own IDAT chunk. Fixed rather than derived from the worker
// count, so the bytes written do not depend on the machine; smaller images are one strip.
constexpr std::size_t stripBytes = 256 * 1024;
// Deflate's window: how far back a strip may refer into the one before it.
constexpr std::size_t windowBytes = 32 * 1024;
// The zlib stream's header: a 32 KB window at the fastest level.
constexpr std::array<std::uint8_t, 2> zlibHeader{0x78, 0x01};

constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t colourTypeRGB = 2;
constexpr std::uint8_t colourTypeRGBA = 6;
constexpr std::uint8_t filterNone = 0;
constexpr std::uint8_t filterUp = 2;

// How a strip's rows are filtered and deflated, chosen by how flat the strip is:
// the share of its pixels equal to their left neighbour. Measured on slides of flat
// colour, text and charts and on slides filled by photographs:
// - flat strips pack best and fastest unfiltered, deflate's matches skipping the runs;
// - in photographic strips matches are rare and searching for them costs most of the
//   time: each row less the row above, Huffman-coded byte by byte without matches,
//   takes about a third of the time and packs to three fifths of the size;
// - strips between the two (pictures with flat stretches, enlarged pictures) do best
//   with the row above taken off and only runs looked for.
struct StripCoding {
    double minimumFlatShare;
    std::uint8_t filter;
    int strategy;
};
constexpr std::array<StripCoding, 3> stripCodings{{
    {0.85, filterNone, Z_DEFAULT_STRATEGY},
    {0.3, filterUp, Z_RLE},
    {0, filterUp, Z_HUFFMAN_ONLY},
}};

void appendChunk(Bytes& out, std::string_view type, const Bytes& data) {
    Platform::BigEndian::append32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    Platform::BigEndian::append32(out, static_cast<std::uint32_t>(crc));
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
    const StripCoding* coding = &stripCodings.front();  // chosen when its rows are filtered
};

const std::uint32_t* sourceRow(const unsigned char* pixels, int stride, std::size_t y) {
    return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
}

const StripCoding& codingFor(const unsigned char* pixels, int width, int stride, const Strip& strip) {
    std::size_t flat = 0;
    for (std::size_t y = strip.firstRow; y < strip.endRow; ++y) {
        const std::uint32_t* row = sourceRow(pixels, stride, y);
        for (int x = 1; x < width; ++x) flat += row[x] == row[x - 1];
    }
    const double share = static_cast<double>(flat) / static_cast<double>((strip.endRow - strip.firstRow) * width);
    return *std::find_if(stripCodings.begin(), stripCodings.end(),
                         [&](const StripCoding& coding) { return share >= coding.minimumFlatShare; });
}

// The strip's rows converted and filtered into `filtered`, each after its filter byte.
// The row above a strip's first row is converted again here, as its own strip may
// already have filtered it in place.
void filterStrip(const unsigned char* pixels, int width, int stride, bool opaque, std::size_t rowBytes,
                 const Strip& strip, std::uint8_t* filtered) {
    std::uint8_t* row = filtered + strip.begin;
    if (strip.coding->filter == filterNone) {
        for (std::size_t y = strip.firstRow; y < strip.endRow; ++y, row += rowBytes) {
            row[0] = filterNone;
            convertRow(sourceRow(pixels, stride, y), width, opaque, row + 1);
        }
        return;
    }
    // Above the first row of the image lies a row of zeros.
    std::vector<std::uint8_t> above(rowBytes - 1, 0), current(rowBytes - 1);
    if (strip.firstRow > 0) convertRow(sourceRow(pixels, stride, strip.firstRow - 1), width, opaque, above.data());
    for (std::size_t y = strip.firstRow; y < strip.endRow; ++y, row += rowBytes) {
        convertRow(sourceRow(pixels, stride, y), width, opaque, current.data());
        row[0] = filterUp;
        for (std::size_t i = 0; i < current.size(); ++i) row[i + 1] = static_cast<std::uint8_t>(current[i] - above[i]);
        std::swap(above, current);
    }
}

// An IDAT chunk holding one strip's piece of the zlib stream, still without the
// checksum the last piece ends with and without the chunk's length and CRC.
struct DeflatedStrip {
    Bytes chunk;  // a length to fill in, the type, the data
    uLong crc = 0;
    uLong adler = 1;  // of the strip's filtered data
    bool ok = false;
};

constexpr std::size_t chunkPrefixBytes = 8;

// Raw deflate of one strip. Every strip but the last ends on a byte boundary
// (a sync flush), so the strips joined make one deflate stream; each is primed
// with the data before it, so matches may still reach back across the seam.
DeflatedStrip deflateStrip(const Bytes& data, Strip strip, bool first, bool last) {
    DeflatedStrip result;
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, strip.coding->strategy) != Z_OK) return result;
    const std::size_t length = strip.end - strip.begin;
    const std::size_t dictionary = std::min(strip.begin, windowBytes);
    bool ok = dictionary == 0 || deflateSetDictionary(&stream, data.data() + strip.begin - dictionary,
                                                      static_cast<uInt>(dictionary)) == Z_OK;
    if (ok) {
        result.chunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
        if (first) result.chunk.insert(result.chunk.end(), zlibHeader.begin(), zlibHeader.end());
        const std::size_t dataAt = result.chunk.size();
        // Room for the worst case plus the flush marker, so one call does it all.
        result.chunk.resize(dataAt + deflateBound(&stream, static_cast<uLong>(length)) + 16);
        stream.next_in = const_cast<Bytef*>(data.data() + strip.begin);
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = result.chunk.data() + dataAt;
        stream.avail_out = static_cast<uInt>(result.chunk.size() - dataAt);
        const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = (last ? status == Z_STREAM_END : status == Z_OK) && stream.avail_in == 0;
        result.chunk.resize(result.chunk.size() - stream.avail_out);
        // The worst case reserved above is mostly unused, and every strip's chunk waits for the last.
        result.chunk.shrink_to_fit();
        result.crc = crc32(0L, result.chunk.data() + 4, static_cast<uInt>(result.chunk.size() - 4));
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

// The IDAT chunks of the filtered data, its strips deflated at once on the task pool.
bool appendImageData(Bytes& out, const Bytes& data, const std::vector<Strip>& strips) {
    std::vector<DeflatedStrip> deflated = Platform::TaskGroup::map<DeflatedStrip>(
        strips.size(),
        [&](std::size_t index) { return deflateStrip(data, strips[index], index == 0, index + 1 == strips.size()); });
    // Each chunk gains its CRC and the last the stream's checksum; IEND follows.
    std::size_t total = out.size() + 4 + 12;
    for (const DeflatedStrip& piece : deflated) total += piece.chunk.size() + 4;
    out.reserve(total);
    uLong adler = 1;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        DeflatedStrip& piece = deflated[index];
        if (!piece.ok) return false;
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(strips[index].end - strips[index].begin));
        if (index + 1 == strips.size()) {
            // The stream ends with the checksum of all the data, known only now.
            Platform::BigEndian::append32(piece.chunk, static_cast<std::uint32_t>(adler));
            piece.crc = crc32(piece.crc, piece.chunk.data() + piece.chunk.size() - 4, 4);
        }
        const auto length = static_cast<std::uint32_t>(piece.chunk.size() - chunkPrefixBytes);
        Platform::BigEndian::put32(piece.chunk, 0, length);
        out.insert(out.end(), piece.chunk.begin(), piece.chunk.end());
        Platform::BigEndian::append32(out, static_cast<std::uint32_t>(piece.crc));
    }
    return true;
}

// The whole image converted and filtered, each strip the way its content packs best.
struct FilteredImage {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<Strip> strips;
    Bytes data;
};

std::optional<FilteredImage> filtered(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    FilteredImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || image.width <= 0 || image.height <= 0) return std::nullopt;

    image.opaque = isOpaque(pixels, image.width, image.height, stride);
    // Each row is its filter byte, then the pixels.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(image.width) * (image.opaque ? 3 : 4);
    image.strips = stripsOf(rowBytes, static_cast<std::size_t>(image.height));
    image.data.resize(rowBytes * static_cast<std::size_t>(image.height));
    Platform::TaskGroup::forEach(image.strips.size(), [&](std::size_t index) {
        Strip& strip = image.strips[index];
        strip.coding = &codingFor(pixels, image.width, stride, strip);
        filterStrip(pixels, image.width, stride, image.opaque, rowBytes, strip, image.data.data());
    });
    return image;
}

std::optional<Bytes> encoded(const FilteredImage& image) {
    Bytes header;
    Platform::BigEndian::append32(header, static_cast<std::uint32_t>(image.width));
    Platform::BigEndian::append32(header, static_cast<std::uint32_t>(image.height));
    // 8 bits a sample; deflate, the five adaptive filters, no interlacing.
    header.insert(header.end(), {8, image.opaque ? colourTypeRGB : colourTypeRGBA, 0, 0, 0});

    Bytes out(signature.begin(), signature.end());
    appendChunk(out, "IHDR", header);
    if (!appendImageData(out, image.data, image.strips)) return std::nullopt;
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface) {
    const std::optional<FilteredImage> image = filtered(surface);
    if (!image) return std::nullopt;
    return encoded(*image);
}

std::optional<std::vector<std::uint8_t>> encodePNG(CairoSurface surface) {
    const std::optional<FilteredImage> image = filtered(surface.get());
    // The filtered rows hold everything the file needs: the pixels go before deflate
    // adds its buffers, so the two never take memory at once.
    surface.reset();
    if (!image) return std::nullopt;
    return encoded(*image);
}

}  // namespace Orvessa::PresentationRendering
