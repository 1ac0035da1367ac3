#pragma once

#include <cstdint>
#include <span>

namespace OOXMLCore {

// CRC-32 of ZIP by carry-less multiplication, for x86-64 processors that have it. It folds 64
// bytes per step, several times faster than table lookup, and gives exactly zlib's crc32, which
// finishes the last bytes and serves every processor without the instructions.
struct CRC32Folding {
    CRC32Folding() = delete;

    // Whether this processor can run update(); decided once.
    static bool available() noexcept;

    // Continues `crc` over `bytes` as zlib's crc32(crc, ...) does; 0 starts a new checksum.
    // Call only when available().
    static std::uint32_t update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept;
};

} // namespace OOXMLCore
