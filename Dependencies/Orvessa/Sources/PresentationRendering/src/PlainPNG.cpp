#include "PlainPNG.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/BigEndian.hpp>
#include <Platform/Inflation.hpp>

#include "PNGRowFilters.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

constexpr std::size_t headerBytes = 13;
constexpr std::uint8_t truecolour = 2;
constexpr std::uint8_t truecolourWithAlpha = 6;

// libpng refuses a chunk whose type is not four ASCII letters.
bool hasValidType(const PNGChunk& chunk) {
    return std::ranges::all_of(chunk.type, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool isKnownCritical(std::string_view type) {
    return type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

/// The zlib stream spread over the IDAT chunks, inflated a row at a time.
class ImageDataStream {
public:
    explicit ImageDataStream(std::span<const PNGChunk> chunks) : chunks_(chunks) {
        ready_ = inflateInit(&stream_) == Z_OK;
    }
    ~ImageDataStream() { inflateEnd(&stream_); }
    ImageDataStream(const ImageDataStream&) = delete;
    ImageDataStream& operator=(const ImageDataStream&) = delete;

    /// Fills `row` whole; false when the data is damaged or ends first.
    bool read(std::span<std::uint8_t> row) {
        if (!ready_ || ended_) return false;
        stream_.next_out = row.data();
        stream_.avail_out = static_cast<uInt>(row.size());
        while (stream_.avail_out > 0) {
            if (stream_.avail_in == 0 && !takeNextChunk()) return false;
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                ended_ = true;
                return stream_.avail_out == 0;
            }
            if (status != Z_OK && status != Z_BUF_ERROR) return false;
        }
        return true;
    }

    /// After the last row, whether the stream ends as libpng asks: zlib checks the
    /// checksum as soon as the data before it is read, so a wrong one next to the last
    /// row fails that row; a stream cut before its end fails here. Past the last row,
    /// libpng only warns, of data to spare or of a wrong checksum.
    bool finish() {
        std::array<std::uint8_t, 1024> spare;
        while (!ended_) {
            if (stream_.avail_in == 0 && !takeNextChunk()) return false;
            stream_.next_out = spare.data();
            stream_.avail_out = static_cast<uInt>(spare.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END || stream_.avail_out != spare.size()) return true;
            if (status != Z_OK && status != Z_BUF_ERROR) return true;
        }
        return true;
    }

private:
    bool takeNextChunk() {
        if (next_ == chunks_.size()) return false;
        const std::span<const std::uint8_t> data = chunks_[next_++].data;
        stream_.next_in = const_cast<Bytef*>(data.data());
        stream_.avail_in = static_cast<uInt>(data.size());
        return true;
    }

    std::span<const PNGChunk> chunks_;
    std::size_t next_ = 0;
    z_stream stream_{};
    bool ready_ = false;
    bool ended_ = false;
};

TAVOLIN_PIXEL_LOOP void expandToRGBA(const std::uint8_t* rgb, std::uint32_t width, std::uint8_t* rgba) {
    for (std::uint32_t x = 0; x < width; ++x, rgb += 3, rgba += 4) {
        rgba[0] = rgb[0];
        rgba[1] = rgb[1];
        rgba[2] = rgb[2];
        rgba[3] = 0xFF;
    }
}

}  // namespace

PlainPNG::PlainPNG(std::vector<PNGChunk> chunks, Header header, std::size_t firstData, std::size_t dataCount)
    : chunks_(std::move(chunks)), header_(header), firstData_(firstData), dataCount_(dataCount) {}

std::optional<PlainPNG> PlainPNG::of(std::vector<PNGChunk> chunks) {
    if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().data.size() != headerBytes)
        return std::nullopt;
    const std::span<const std::uint8_t> data = chunks.front().data;
    const Header header{Platform::BigEndian::u32(data, 0),
                        Platform::BigEndian::u32(data, 4),
                        data[8],
                        data[9],
                        data[10],
                        data[11],
                        data[12]};
    if (header.bitDepth != 8 || header.interlace != 0) return std::nullopt;
    if (header.colourType != truecolour && header.colourType != truecolourWithAlpha) return std::nullopt;
    std::optional<std::size_t> firstData;
    std::size_t dataCount = 0;
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        const PNGChunk& chunk = chunks[index];
        if (!hasValidType(chunk) || chunk.type == "tRNS" || chunk.type == "eXIf") return std::nullopt;
        if (chunk.isCritical() && !isKnownCritical(chunk.type)) return std::nullopt;
        // A second header is libpng's to refuse.
        if (index > 0 && chunk.type == "IHDR") return std::nullopt;
        if (chunk.type != "IDAT") continue;
        // IDAT chunks apart from one another are libpng's to refuse.
        if (firstData && *firstData + dataCount != index) return std::nullopt;
        if (!firstData) firstData = index;
        ++dataCount;
    }
    if (!firstData) return std::nullopt;
    return PlainPNG(std::move(chunks), header, *firstData, dataCount);
}

std::optional<RasterImage> PlainPNG::decode(int maxSize) const {
    if (header_.compression != 0 || header_.filterMethod != 0) return std::nullopt;
    if (!PixelDownscaler::accepts(header_.width, header_.height)) return std::nullopt;
    // libpng refuses a critical chunk whose CRC is wrong.
    for (const PNGChunk& chunk : chunks_) {
        if (chunk.isCritical() && chunk.type != "IEND" && !chunk.hasRightCRC()) return std::nullopt;
    }

    PixelDownscaler downscaler(header_.width, header_.height, maxSize, ExifOrientation::upright);
    if (!downscaler.isReady()) return std::nullopt;
    const std::size_t bpp = header_.colourType == truecolourWithAlpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t{header_.width} * bpp;
    if (std::optional<bool> decoded = bpp == 3 ? decodeInPlace(downscaler, rowBytes) : std::nullopt) {
        if (!*decoded) return std::nullopt;
        return downscaler.finish();
    }
    // Each row as stored (its filter byte, then its bytes) and the row above, both undone in place.
    std::vector<std::uint8_t> row(1 + rowBytes);
    std::vector<std::uint8_t> above(1 + rowBytes, 0);
    std::vector<std::uint8_t> rgba(bpp == 4 ? 0 : std::size_t{header_.width} * 4);
    ImageDataStream stream{std::span<const PNGChunk>(chunks_).subspan(firstData_, dataCount_)};
    for (std::uint32_t y = 0; y < header_.height; ++y) {
        if (!stream.read(row) || !undoRowFilter(row, above.data() + 1, bpp)) return std::nullopt;
        if (bpp == 4) {
            downscaler.addRow(row.data() + 1);
        } else {
            expandToRGBA(row.data() + 1, header_.width, rgba.data());
            downscaler.addRow(rgba.data());
        }
        std::swap(row, above);
    }
    if (!stream.finish()) return std::nullopt;
    return downscaler.finish();
}

std::optional<bool> PlainPNG::decodeInPlace(PixelDownscaler& downscaler, std::size_t rowBytes) const {
    const std::size_t storedRow = 1 + rowBytes;
    const std::size_t dataBytes = std::size_t{header_.height} * storedRow;
    const std::span<std::uint8_t> data = downscaler.storedSizeTail(dataBytes);
    if (data.empty()) return std::nullopt;
    std::vector<std::uint8_t> joined;
    std::span<const std::uint8_t> stream = chunks_[firstData_].data;
    if (dataCount_ > 1) {
        for (std::size_t index = firstData_; index < firstData_ + dataCount_; ++index)
            joined.insert(joined.end(), chunks_[index].data.begin(), chunks_[index].data.end());
        stream = joined;
    }
    const Platform::Inflation inflation = Platform::inflateZlib(stream, data);
    // Anything but a sound stream of exactly the pixel data is left to the row-by-row read,
    // which judges it as libpng does.
    if (inflation.outcome != Platform::InflationOutcome::ended || inflation.produced != dataBytes) return std::nullopt;

    if (!undoRowFilters(data, storedRow, 3)) return false;

    // Row y of the image ends past where row y of the data starts only in the last few rows;
    // there the data row is copied out before the image row is written over it. An image row
    // never reaches the data rows after its own.
    const std::size_t imageRow = std::size_t{header_.width} * 4;
    const std::size_t dataStart = imageRow * header_.height - dataBytes;
    std::vector<std::uint8_t> copy(rowBytes);
    for (std::uint32_t y = 0; y < header_.height; ++y) {
        const std::uint8_t* pixels = data.data() + std::size_t{y} * storedRow + 1;
        if ((std::size_t{y} + 1) * imageRow > dataStart + std::size_t{y} * storedRow) {
            std::copy(pixels, pixels + rowBytes, copy.begin());
            pixels = copy.data();
        }
        downscaler.addOpaqueRow(pixels);
    }
    return true;
}

}  // namespace Orvessa::PresentationRendering
