#include "PNGEncoder.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/BigEndian.hpp>
#include <Platform/Tasks.hpp>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvessa::PresentationRendering {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fast deflate: a slide image is written once and read once.
constexpr int compressionLevel = 1;
// Rows of about this much raw data are deflated as one strip, each strip by one
// worker and into its own IDAT chunk. Fixed rather than derived from the worker
// count, so the bytes written do not depend on the machine; smaller images are one strip.
constexpr std::size_t stripBytes = 256 * 1024;
// Deflate's window: how far back a strip may refer into the one before it.
constexpr std::size_t windowBytes = 32 * 1024;
// Strips deflated at once (see deflatedStrips), and when no strip is flat.
constexpr std::size_t stripsInFlight = 4;
constexpr std::size_t photographicStripsInFlight = 8;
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
    const StripCoding* coding = &stripCodings.front();  // chosen from its pixels before any is deflated
};

const std::uint32_t* sourceRow(const unsigned char* pixels, int stride, std::size_t y) {
    return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
}

// The rendered surface with how its rows are laid out as filtered image data.
struct SourceImage {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = true;
    std::size_t rowBytes = 0;  // a filtered row: its filter byte, then the pixels
    std::size_t rowsPerStrip = 1;
    std::vector<Strip> strips;
};

// What the image's layout and its strips' codings are chosen by, row by row: how many of the
// row's pixels equal their left neighbour, and whether all of them are opaque.
struct RowFacts {
    std::size_t flat = 0;
    bool opaque = true;
};

// Four pixels at a time where the processor has SSE2 (every x86-64 one): the compiler leaves
// these loops unvectorised, and they are the one pass over the image before it is deflated.
RowFacts factsOf(const std::uint32_t* row, int width) {
    RowFacts facts;
    std::uint32_t alphas = 0xFF000000;
    int x = 0;
#if defined(__SSE2__)
    __m128i allBits = _mm_set1_epi32(-1);
    __m128i equalCounts = _mm_setzero_si128();  // per lane: each equal pair adds one (a compare gives -1)
    for (; x + 4 < width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 1));
        allBits = _mm_and_si128(allBits, pixels);
        equalCounts = _mm_sub_epi32(equalCounts, _mm_cmpeq_epi32(next, pixels));
    }
    std::array<std::uint32_t, 4> lanes{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), allBits);
    for (const std::uint32_t lane : lanes) alphas &= lane;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), equalCounts);
    for (const std::uint32_t lane : lanes) facts.flat += lane;
#endif
    // The pixels left: those from x on for their alpha, the pairs ending after x for flatness.
    for (int rest = x; rest < width; ++rest) alphas &= row[rest];
    for (int rest = x + 1; rest < width; ++rest) facts.flat += row[rest] == row[rest - 1];
    facts.opaque = (alphas >> 24) == 0xFF;
    return facts;
}

// Every row's facts, found in one pass over the pixels by several threads, a block of rows
// each: the pass comes between the drawing and the deflating, which wait for it.
std::vector<RowFacts> rowFacts(const unsigned char* pixels, int width, int height, int stride) {
    constexpr std::size_t rowsPerBlock = 32;
    const auto rows = static_cast<std::size_t>(height);
    std::vector<RowFacts> facts(rows);
    Platform::TaskGroup::forEach((rows + rowsPerBlock - 1) / rowsPerBlock, [&](std::size_t block) {
        for (std::size_t y = block * rowsPerBlock; y < std::min(rows, (block + 1) * rowsPerBlock); ++y)
            facts[y] = factsOf(sourceRow(pixels, stride, y), width);
    });
    return facts;
}

const StripCoding& codingFor(const std::vector<RowFacts>& rows, const Strip& strip, int width) {
    std::size_t flat = 0;
    for (std::size_t y = strip.firstRow; y < strip.endRow; ++y) flat += rows[y].flat;
    const double share = static_cast<double>(flat) / static_cast<double>((strip.endRow - strip.firstRow) * width);
    return *std::find_if(stripCodings.begin(), stripCodings.end(),
                         [&](const StripCoding& coding) { return share >= coding.minimumFlatShare; });
}

// Filters rows one at a time, each the way its strip codes it, converting every
// source row once. The row above the first is converted again here, as its bytes
// are needed unfiltered.
class RowFilter {
public:
    RowFilter(const SourceImage& image, std::size_t firstRow)
        : image_(image),
          row_(firstRow),
          above_(image.rowBytes - 1, 0),
          current_(image.rowBytes - 1),
          filtered_(image.rowBytes) {
        // Above the first row of the image lies a row of zeros.
        if (firstRow > 0)
            convertRow(sourceRow(image.pixels, image.stride, firstRow - 1), image.width, image.opaque, above_.data());
    }

    /// The next row filtered, valid until the next call.
    const Bytes& next() {
        convertRow(sourceRow(image_.pixels, image_.stride, row_), image_.width, image_.opaque, current_.data());
        const std::uint8_t filter = image_.strips[row_ / image_.rowsPerStrip].coding->filter;
        filtered_[0] = filter;
        if (filter == filterNone) {
            std::copy(current_.begin(), current_.end(), filtered_.begin() + 1);
        } else {
            for (std::size_t i = 0; i < current_.size(); ++i)
                filtered_[i + 1] = static_cast<std::uint8_t>(current_[i] - above_[i]);
        }
        std::swap(above_, current_);
        ++row_;
        return filtered_;
    }

private:
    const SourceImage& image_;
    std::size_t row_;
    Bytes above_;
    Bytes current_;
    Bytes filtered_;
};

// An IDAT chunk holding one strip's piece of the zlib stream, still without the
// checksum the last piece ends with and without the chunk's length and CRC.
struct DeflatedStrip {
    Bytes chunk;  // a length to fill in, the type, the data
    uLong crc = 0;
    uLong adler = 1;  // of the strip's filtered data
    bool ok = false;
};

constexpr std::size_t chunkPrefixBytes = 8;

// Deflate's output for the input given and the flush, appended to the chunk;
// false on a stream error or, when finishing, when the stream does not end.
bool deflateInto(z_stream& stream, int flush, Bytes& chunk) {
    std::array<std::uint8_t, 16 * 1024> out;
    int status = Z_OK;
    do {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = deflate(&stream, flush);
        if (status == Z_STREAM_ERROR) return false;
        chunk.insert(chunk.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        if (status == Z_STREAM_END || (status == Z_BUF_ERROR && stream.avail_out == out.size())) break;
    } while (stream.avail_out == 0);
    return flush == Z_FINISH ? status == Z_STREAM_END : stream.avail_in == 0;
}

// Raw deflate of one strip, its rows filtered and fed to deflate one at a time.
// Every strip but the last ends on a byte boundary (a sync flush), so the strips
// joined make one deflate stream; each is primed with the filtered data before
// it, so matches may still reach back across the seam. The bytes do not depend
// on how the input was split, only on the data and the flushes.
DeflatedStrip deflateStrip(const SourceImage& image, std::size_t index) {
    const Strip& strip = image.strips[index];
    const bool first = index == 0;
    const bool last = index + 1 == image.strips.size();
    DeflatedStrip result;
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, strip.coding->strategy) != Z_OK) return result;
    bool ok = true;
    const std::size_t dictionary = std::min(strip.begin, windowBytes);
    if (dictionary > 0) {
        // The rows before the strip that hold its last `dictionary` bytes, filtered again.
        const std::size_t rowsBack = (dictionary + image.rowBytes - 1) / image.rowBytes;
        RowFilter before(image, strip.firstRow - rowsBack);
        Bytes window;
        window.reserve(rowsBack * image.rowBytes);
        for (std::size_t row = 0; row < rowsBack; ++row) {
            const Bytes& filtered = before.next();
            window.insert(window.end(), filtered.begin(), filtered.end());
        }
        ok = deflateSetDictionary(&stream, window.data() + window.size() - dictionary, static_cast<uInt>(dictionary)) ==
             Z_OK;
    }
    if (ok) {
        result.chunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
        if (first) result.chunk.insert(result.chunk.end(), zlibHeader.begin(), zlibHeader.end());
        RowFilter rows(image, strip.firstRow);
        for (std::size_t y = strip.firstRow; y < strip.endRow && ok; ++y) {
            const Bytes& filtered = rows.next();
            result.adler = adler32(result.adler, filtered.data(), static_cast<uInt>(filtered.size()));
            stream.next_in = const_cast<Bytef*>(filtered.data());
            stream.avail_in = static_cast<uInt>(filtered.size());
            ok = deflateInto(stream, Z_NO_FLUSH, result.chunk);
        }
        ok = ok && deflateInto(stream, last ? Z_FINISH : Z_SYNC_FLUSH, result.chunk);
        // Every strip's chunk waits for the last: growth's spare room goes.
        result.chunk.shrink_to_fit();
        result.crc = crc32(0L, result.chunk.data() + 4, static_cast<uInt>(result.chunk.size() - 4));
    }
    deflateEnd(&stream);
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

std::optional<SourceImage> sourceImage(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    SourceImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.stride = cairo_image_surface_get_stride(surface);
    image.pixels = cairo_image_surface_get_data(surface);
    if (!image.pixels || image.width <= 0 || image.height <= 0) return std::nullopt;
    const std::vector<RowFacts> rows = rowFacts(image.pixels, image.width, image.height, image.stride);
    image.opaque = std::all_of(rows.begin(), rows.end(), [](const RowFacts& row) { return row.opaque; });
    image.rowBytes = 1 + static_cast<std::size_t>(image.width) * (image.opaque ? 3 : 4);
    image.rowsPerStrip = std::max<std::size_t>(1, stripBytes / image.rowBytes);
    image.strips = stripsOf(image.rowBytes, static_cast<std::size_t>(image.height));
    for (Strip& strip : image.strips) strip.coding = &codingFor(rows, strip, image.width);
    return image;
}

// Every strip deflated, a few at once: each holds a deflate state of a quarter
// megabyte while the surface is still held, so more at once would raise the
// program's peak memory for little time. An image without a flat strip, such as
// a photograph over the whole slide, is the slowest to deflate: there twice as
// many go at once, as the megabyte more then buys milliseconds.
std::optional<std::vector<DeflatedStrip>> deflatedStrips(const SourceImage& image) {
    std::vector<DeflatedStrip> deflated(image.strips.size());
    std::atomic<std::size_t> next{0};
    const bool photographic = std::none_of(image.strips.begin(), image.strips.end(), [](const Strip& strip) {
        return strip.coding->strategy == Z_DEFAULT_STRATEGY;
    });
    const std::size_t workers =
        std::min(photographic ? photographicStripsInFlight : stripsInFlight, image.strips.size());
    Platform::TaskGroup::forEach(workers, [&](std::size_t) {
        for (std::size_t index = next++; index < image.strips.size(); index = next++)
            deflated[index] = deflateStrip(image, index);
    });
    for (const DeflatedStrip& piece : deflated) {
        if (!piece.ok) return std::nullopt;
    }
    return deflated;
}

// The PNG file of the deflated strips: each chunk gains its CRC and the last the
// stream's checksum; IEND follows.
Bytes assembled(const SourceImage& image, std::vector<DeflatedStrip>& deflated) {
    Bytes header;
    Platform::BigEndian::append32(header, static_cast<std::uint32_t>(image.width));
    Platform::BigEndian::append32(header, static_cast<std::uint32_t>(image.height));
    // 8 bits a sample; deflate, the five adaptive filters, no interlacing.
    header.insert(header.end(), {8, image.opaque ? colourTypeRGB : colourTypeRGBA, 0, 0, 0});

    std::size_t total = signature.size() + 25 + 12;
    for (const DeflatedStrip& piece : deflated) total += piece.chunk.size() + 8;
    Bytes out(signature.begin(), signature.end());
    out.reserve(total);
    appendChunk(out, "IHDR", header);
    uLong adler = 1;
    for (std::size_t index = 0; index < deflated.size(); ++index) {
        DeflatedStrip& piece = deflated[index];
        const Strip& strip = image.strips[index];
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(strip.end - strip.begin));
        if (index + 1 == deflated.size()) {
            // The stream ends with the checksum of all the data, known only now.
            Platform::BigEndian::append32(piece.chunk, static_cast<std::uint32_t>(adler));
            piece.crc = crc32(piece.crc, piece.chunk.data() + piece.chunk.size() - 4, 4);
        }
        const auto length = static_cast<std::uint32_t>(piece.chunk.size() - chunkPrefixBytes);
        Platform::BigEndian::put32(piece.chunk, 0, length);
        out.insert(out.end(), piece.chunk.begin(), piece.chunk.end());
        Platform::BigEndian::append32(out, static_cast<std::uint32_t>(piece.crc));
        Bytes().swap(piece.chunk);
    }
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePNG(cairo_surface_t* surface) {
    const std::optional<SourceImage> image = sourceImage(surface);
    if (!image) return std::nullopt;
    std::optional<std::vector<DeflatedStrip>> deflated = deflatedStrips(*image);
    if (!deflated) return std::nullopt;
    return assembled(*image, *deflated);
}

std::optional<std::vector<std::uint8_t>> encodePNG(CairoSurface surface) {
    const std::optional<SourceImage> image = sourceImage(surface.get());
    if (!image) return std::nullopt;
    std::optional<std::vector<DeflatedStrip>> deflated = deflatedStrips(*image);
    // The deflated strips hold everything the file needs: the pixels go before the
    // strips are joined into it.
    surface.reset();
    if (!deflated) return std::nullopt;
    return assembled(*image, *deflated);
}

}  // namespace Orvessa::PresentationRendering
