// The renderer's picture decoding (PNG, JPEG, GIF, TIFF and our own BMP reader,
// EXIF and TIFF orientation, scaling down), with a small longest side so that
// scaling is reached too.
#include <zlib.h>

#include <vector>

#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Platform/BigEndian.hpp>

#include "FuzzInput.hpp"

namespace {

// The bytes with every whole PNG chunk's CRC made right. A mutation inside a chunk
// otherwise only ever meets the CRC check; with the CRC right it reaches the header's
// fields, the filters and the compressed rows.
std::vector<std::uint8_t> withRightCRCs(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> fixed(bytes.begin(), bytes.end());
    std::size_t offset = 8;
    while (fixed.size() >= offset + 12) {
        const std::size_t length = Platform::BigEndian::u32(fixed, offset);
        if (length > fixed.size() - offset - 12) break;
        const uLong crc = crc32(0L, fixed.data() + offset + 4, static_cast<uInt>(4 + length));
        Platform::BigEndian::put32(fixed, offset + 8 + length, static_cast<std::uint32_t>(crc));
        offset += 12 + length;
    }
    return fixed;
}

bool looksLikePNG(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvessa::PresentationRendering::RasterImage;
    const auto bytes = Fuzz::bytes(data, size);
    (void)RasterImage::decode(bytes);
    (void)RasterImage::decode(bytes, 3);
    if (looksLikePNG(bytes)) (void)RasterImage::decode(withRightCRCs(bytes));
    return 0;
}
