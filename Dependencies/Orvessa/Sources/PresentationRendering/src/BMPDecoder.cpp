// BMP, read by hand: the format is a header and rows of pixels, which no
// library makes safer. Every field is checked against the bytes before it is
// used: the header and palette must lie inside the file, uncompressed rows
// must all be there before anything is reserved, and RLE runs stop at the
// picture's edges.
#include <Platform/LittleEndian.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "ImageDecoders.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::uint32_t coreHeaderSize = 12;  // the oldest header: 16-bit sizes, 3-byte palette entries
constexpr std::uint32_t infoHeaderSize = 40;
// The second OS/2 header: its compressions past RLE4 (Huffman, RLE24) are not the masks' ones.
constexpr std::uint32_t os2HeaderSize = 64;
constexpr std::uint32_t largestHeaderSize = 124;  // the fifth version

enum Compression : std::uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3, alphaBitfields = 6 };

using Platform::LittleEndian::u16;
using Platform::LittleEndian::u32;

/// One channel of a pixel under a bit mask, widened to 8 bits; `absent` for an empty mask.
class Channel {
public:
    explicit Channel(std::uint32_t mask, std::uint8_t absent = 0)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_), absent_(absent) {}
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (mask_ == 0) return absent_;
        return static_cast<std::uint8_t>((std::uint64_t{(pixel & mask_) >> shift_} * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint32_t max_;
    std::uint8_t absent_;
};

struct Masks {
    Channel red;
    Channel green;
    Channel blue;
    Channel alpha;
};

struct BMPHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = rgb;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    std::size_t pixelOffset = 0;
    std::vector<std::array<std::uint8_t, 4>> palette;  // straight RGBA
};

bool validDepth(const BMPHeader& header) {
    switch (header.compression) {
        case rgb:
            return header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 || header.bitCount == 16 ||
                   header.bitCount == 24 || header.bitCount == 32;
        case rle8:
            return header.bitCount == 8 && !header.topDown;
        case rle4:
            return header.bitCount == 4 && !header.topDown;
        case bitfields:
        case alphaBitfields:
            return header.bitCount == 16 || header.bitCount == 32;
        default:
            return false;
    }
}

/// The masks that stand for the stored colour bits when the header gives none.
void defaultMasks(BMPHeader& header) {
    if (header.compression == bitfields || header.compression == alphaBitfields) return;
    if (header.bitCount == 16) {
        header.redMask = 0x7C00, header.greenMask = 0x03E0, header.blueMask = 0x001F;
    } else {
        header.redMask = 0xFF0000, header.greenMask = 0x00FF00, header.blueMask = 0x0000FF;
    }
    // An uncompressed picture's fourth byte is padding, whatever a later header's alpha mask says.
    header.alphaMask = 0;
}

std::optional<BMPHeader> readHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < fileHeaderSize + 4) return std::nullopt;
    BMPHeader header;
    header.pixelOffset = u32(bytes, 10);
    const std::uint32_t headerSize = u32(bytes, fileHeaderSize);
    if (headerSize != coreHeaderSize && (headerSize < infoHeaderSize || headerSize > largestHeaderSize)) {
        return std::nullopt;
    }
    if (bytes.size() - fileHeaderSize < headerSize) return std::nullopt;
    const std::size_t at = fileHeaderSize;
    std::size_t paletteAt = at + headerSize;
    std::size_t paletteEntrySize = 4;
    std::uint32_t paletteCount = 0;
    if (headerSize == coreHeaderSize) {
        header.width = u16(bytes, at + 4);
        header.height = u16(bytes, at + 6);
        header.bitCount = u16(bytes, at + 10);
        paletteEntrySize = 3;
    } else {
        const auto width = static_cast<std::int32_t>(u32(bytes, at + 4));
        const auto height = static_cast<std::int32_t>(u32(bytes, at + 8));
        if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
        header.width = static_cast<std::uint32_t>(width);
        header.topDown = height < 0;
        header.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
        header.bitCount = u16(bytes, at + 14);
        header.compression = u32(bytes, at + 16);
        if (headerSize == os2HeaderSize && header.compression > rle4) return std::nullopt;
        paletteCount = u32(bytes, at + 32);
        // The masks follow a 40-byte header, or sit inside a longer one.
        const std::size_t maskCount = header.compression == alphaBitfields ? 4 : 3;
        if (header.compression == bitfields || header.compression == alphaBitfields) {
            if (headerSize == infoHeaderSize) {
                if (bytes.size() - paletteAt < maskCount * 4) return std::nullopt;
                paletteAt += maskCount * 4;
            } else if (headerSize < infoHeaderSize + maskCount * 4) {
                return std::nullopt;
            }
        }
        if (header.compression == bitfields || header.compression == alphaBitfields) {
            header.redMask = u32(bytes, at + 40);
            header.greenMask = u32(bytes, at + 44);
            header.blueMask = u32(bytes, at + 48);
            const bool hasAlphaMask = header.compression == alphaBitfields || headerSize >= infoHeaderSize + 16;
            if (hasAlphaMask) header.alphaMask = u32(bytes, at + 52);
        }
    }
    if (!validDepth(header) || !PixelDownscaler::accepts(header.width, header.height)) return std::nullopt;
    defaultMasks(header);

    if (header.bitCount <= 8) {
        const std::uint32_t largest = 1u << header.bitCount;
        const std::uint32_t count = paletteCount == 0 || paletteCount > largest ? largest : paletteCount;
        if (paletteAt > bytes.size() || (bytes.size() - paletteAt) / paletteEntrySize < count) return std::nullopt;
        for (std::uint32_t index = 0; index < count; ++index) {
            const std::uint8_t* entry = bytes.data() + paletteAt + index * paletteEntrySize;
            header.palette.push_back({entry[2], entry[1], entry[0], 255});
        }
    }
    if (header.pixelOffset > bytes.size()) return std::nullopt;
    return header;
}

/// The colour of palette index `index`; indices past the palette's end are black.
std::array<std::uint8_t, 4> paletteColor(const BMPHeader& header, std::uint32_t index) {
    return index < header.palette.size() ? header.palette[index] : std::array<std::uint8_t, 4>{0, 0, 0, 255};
}

/// One stored row of an uncompressed picture as straight RGBA.
TAVOLIN_PIXEL_LOOP void convertRow(const BMPHeader& header, const Masks& masks, const std::uint8_t* in,
                                   std::uint8_t* out) {
    const std::uint32_t depth = header.bitCount;
    for (std::uint32_t x = 0; x < header.width; ++x, out += 4) {
        if (depth <= 8) {
            const std::uint32_t bit = x * depth;
            const std::uint32_t shift = 8 - depth - bit % 8;
            const std::uint32_t index = (in[bit / 8] >> shift) & ((1u << depth) - 1);
            const auto color = paletteColor(header, index);
            std::copy(color.begin(), color.end(), out);
            continue;
        }
        const std::uint8_t* p = in + x * (depth / 8);
        std::uint32_t pixel = 0;
        for (std::uint32_t byte = 0; byte < depth / 8; ++byte) pixel |= std::uint32_t{p[byte]} << (8 * byte);
        out[0] = masks.red(pixel);
        out[1] = masks.green(pixel);
        out[2] = masks.blue(pixel);
        out[3] = masks.alpha(pixel);
    }
}

std::optional<RasterImage> decodeUncompressed(std::span<const std::uint8_t> bytes, const BMPHeader& header,
                                              int maxSize) {
    const std::uint64_t rowBits = std::uint64_t{header.width} * header.bitCount;
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding; every byte of every pixel must be there.
    const std::uint64_t needed = stride * (header.height - 1) + (rowBits + 7) / 8;
    if (needed > bytes.size() - header.pixelOffset) return std::nullopt;

    const Masks masks{Channel(header.redMask), Channel(header.greenMask), Channel(header.blueMask),
                      Channel(header.alphaMask, 255)};
    PixelDownscaler downscaler(header.width, header.height, maxSize, ExifOrientation::upright);
    if (!downscaler.isReady()) return std::nullopt;
    std::vector<std::uint8_t> row(std::size_t{header.width} * 4);
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const std::uint32_t stored = header.topDown ? y : header.height - 1 - y;
        convertRow(header, masks, bytes.data() + header.pixelOffset + stored * stride, row.data());
        downscaler.addRow(row.data());
    }
    return downscaler.finish();
}

/// Palette indices of an RLE picture, top row first; pixels no run reaches are `unset`.
class RunLengthCanvas {
public:
    static constexpr std::uint16_t unset = 0x100;

    RunLengthCanvas(std::uint32_t width, std::uint32_t height)
        : width_(width), height_(height), indices_(std::size_t{width} * height, unset) {}

    /// Sets the pixel at the cursor and moves on; pixels past the picture's edges are dropped.
    void put(std::uint8_t index) {
        if (x_ >= width_ || row_ >= height_) return;
        indices_[std::size_t{height_ - 1 - row_} * width_ + x_] = index;
        ++x_;
    }
    void nextRow() { x_ = 0, row_ = std::min(row_ + 1, height_); }
    void move(std::uint32_t right, std::uint32_t up) {
        x_ = std::min(x_ + right, width_);
        row_ = std::min(row_ + up, height_);
    }
    bool finished() const { return row_ >= height_; }
    const std::uint16_t* row(std::uint32_t y) const { return indices_.data() + std::size_t{y} * width_; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint16_t> indices_;
    std::uint32_t x_ = 0;
    std::uint32_t row_ = 0;  // counted from the bottom, as the runs are stored
};

/// Runs until the end-of-picture code or the end of the bytes; what is cut off stays unset.
void readRuns(std::span<const std::uint8_t> data, bool fourBit, RunLengthCanvas& canvas) {
    auto pixel = [&](std::uint8_t byte, std::uint32_t i) -> std::uint8_t {
        if (!fourBit) return byte;
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    };
    std::size_t at = 0;  // may pass the end by the padding byte of a last absolute run
    while (at + 2 <= data.size() && !canvas.finished()) {
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i) canvas.put(pixel(value, i));
            continue;
        }
        if (value == 0) {
            canvas.nextRow();
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 2 > data.size()) return;
            canvas.move(data[at], data[at + 1]);
            at += 2;
        } else {
            // An absolute run of `value` pixels, padded to a whole number of 16-bit words.
            const std::size_t runBytes = fourBit ? (value + 1u) / 2 : value;
            if (at + runBytes > data.size()) return;
            for (std::uint32_t i = 0; i < value; ++i) canvas.put(pixel(data[at + (fourBit ? i / 2 : i)], i));
            at += runBytes + runBytes % 2;
        }
    }
}

std::optional<RasterImage> decodeRunLength(std::span<const std::uint8_t> bytes, const BMPHeader& header, int maxSize) {
    RunLengthCanvas canvas(header.width, header.height);
    readRuns(bytes.subspan(header.pixelOffset), header.compression == rle4, canvas);

    PixelDownscaler downscaler(header.width, header.height, maxSize, ExifOrientation::upright);
    if (!downscaler.isReady()) return std::nullopt;
    std::vector<std::uint8_t> row(std::size_t{header.width} * 4);
    for (std::uint32_t y = 0; y < header.height; ++y) {
        const std::uint16_t* indices = canvas.row(y);
        for (std::uint32_t x = 0; x < header.width; ++x) {
            // Pixels the runs skip are transparent.
            const auto color = indices[x] == RunLengthCanvas::unset ? std::array<std::uint8_t, 4>{0, 0, 0, 0}
                                                                    : paletteColor(header, indices[x]);
            std::copy(color.begin(), color.end(), row.begin() + std::ptrdiff_t{x} * 4);
        }
        downscaler.addRow(row.data());
    }
    return downscaler.finish();
}

}  // namespace

bool hasBMPSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

std::optional<RasterImage> decodeBMP(std::span<const std::uint8_t> bytes, int maxSize) {
    if (!hasBMPSignature(bytes)) return std::nullopt;
    const auto header = readHeader(bytes);
    if (!header) return std::nullopt;
    if (header->compression == rle8 || header->compression == rle4) return decodeRunLength(bytes, *header, maxSize);
    return decodeUncompressed(bytes, *header, maxSize);
}

}  // namespace Orvessa::PresentationRendering
