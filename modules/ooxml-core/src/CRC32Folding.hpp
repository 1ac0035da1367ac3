#pragma once

#include <cstdint>
#include <span>

namespace OOXMLCore {

// CRC-32 of ZIP by carry-less multiplication, for x86-64 processors that have it. It folds 64 or
// 128 bytes per step, several times faster than table lookup, and gives exactly zlib's crc32,
// which finishes the last bytes and serves every processor without the instructions.
struct CRC32Folding {
    CRC32Folding() = delete;

    // The 128-bit multiply, or the 256-bit one that folds two blocks per instruction.
    enum class Width { narrow, wide };

    // Whether this processor can fold at that width; decided once.
    static bool available(Width width = Width::narrow) noexcept;

    // Continues `crc` over `bytes` as zlib's crc32(crc, ...) does; 0 starts a new checksum.
    // Call only when available(): the first form takes the widest the processor has.
    static std::uint32_t update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept;
    static std::uint32_t update(std::uint32_t crc, std::span<const std::uint8_t> bytes, Width width) noexcept;
};

}  // namespace OOXMLCore
