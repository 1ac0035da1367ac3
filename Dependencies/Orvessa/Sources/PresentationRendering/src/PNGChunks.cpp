/*
 * Splits a PNG into views of its chunks without copying, checking each declared length against the
 * bytes that are left before it makes a view.
 */
#include "PNGChunks.hpp"

#include <zlib.h>

#include <Platform/BigEndian.hpp>

namespace Orvessa::PresentationRendering {
namespace {

constexpr std::size_t signatureBytes = 8;
constexpr std::size_t chunkFramingBytes = 12;  // length, type and CRC
constexpr std::uint32_t largestChunkLength = 0x7FFFFFFF;

}  // namespace

bool PNGChunk::isCritical() const {
    // Bit 0x20 tells lower case from upper case in ASCII: I (0x49) lacks it and t (0x74) has it.
    return (type[0] & 0x20) == 0;
}

bool PNGChunk::hasRightCRC() const {
    // The CRC covers the type and the data, which lie side by side in the file.
    const auto* typeBytes = reinterpret_cast<const Bytef*>(type.data());
    return crc32(0L, typeBytes, static_cast<uInt>(type.size() + data.size())) == storedCRC;
}

std::optional<std::vector<PNGChunk>> pngChunks(std::span<const std::uint8_t> bytes) {
    std::vector<PNGChunk> chunks;
    std::size_t offset = signatureBytes;
    // The size is compared first because the unsigned subtraction would wrap on input shorter than
    // the signature.
    while (bytes.size() >= offset && bytes.size() - offset >= chunkFramingBytes) {
        const std::uint32_t length = Platform::BigEndian::u32(bytes, offset);
        if (length > largestChunkLength || length > bytes.size() - offset - chunkFramingBytes) return std::nullopt;
        chunks.push_back({std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 4), 4),
                          bytes.subspan(offset + 8, length), Platform::BigEndian::u32(bytes, offset + 8 + length)});
        offset += chunkFramingBytes + length;
        // Bytes after IEND are ignored.
        if (chunks.back().type == "IEND") break;
    }
    return chunks;
}

}  // namespace Orvessa::PresentationRendering
