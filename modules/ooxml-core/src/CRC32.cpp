#include <OOXMLCore/CRC32.hpp>

#include <zlib.h>

namespace OOXMLCore {

// zlib computes the same CRC; its tables are static, so concurrent first use is safe.
std::uint32_t CRC32::checksum(std::span<const std::uint8_t> bytes) noexcept
{
    uLong crc = crc32_z(0L, Z_NULL, 0);
    if (!bytes.empty())
        crc = crc32_z(crc, bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

} // namespace OOXMLCore
