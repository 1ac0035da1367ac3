/*
 * Computes zlib's CRC-32 over a span piece by piece, so that a long input can be cancelled between
 * pieces.
 */
#include "SlideCore/Checksum.hpp"

#include <algorithm>

#include <zlib.h>

#include <Platform/Tasks.hpp>

namespace SlideCore::Checksum {

std::uint32_t crc(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t chunk = 65'536;
    uLong value = crc32(0, nullptr, 0);
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
        Platform::checkCancellation();
        const std::size_t length = std::min(chunk, bytes.size() - offset);
        // The running value carries over, so the pieces give the same CRC as one pass: 100,000
        // bytes go in as 65,536 and then 34,464. A piece also fits zlib's uInt length.
        value = crc32(value, bytes.data() + offset, static_cast<uInt>(length));
    }
    Platform::checkCancellation();
    return static_cast<std::uint32_t>(value);
}

}  // namespace SlideCore::Checksum
