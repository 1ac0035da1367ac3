#include <OOXMLCore/CRC32.hpp>

#include "CRC32Folding.hpp"

#include <zlib.h>

namespace OOXMLCore {

// Every entry read is checked, so this runs over as many bytes as inflate writes; the folding
// form keeps it a small share of that. Processors without it get zlib's crc32, the same CRC;
// its tables are static, so concurrent first use is safe.
std::uint32_t CRC32::checksum(std::span<const std::uint8_t> bytes) noexcept {
    if (CRC32Folding::available()) return CRC32Folding::update(0, bytes);
    uLong crc = crc32_z(0L, Z_NULL, 0);
    if (!bytes.empty()) crc = crc32_z(crc, bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

}  // namespace OOXMLCore
