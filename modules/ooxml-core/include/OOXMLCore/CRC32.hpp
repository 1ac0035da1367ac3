#pragma once

#include <cstdint>
#include <span>

namespace OOXMLCore {

// The CRC-32 of ZIP (reflected polynomial 0xEDB88320, initial value and final complement 0xFFFFFFFF).
struct CRC32 {
    CRC32() = delete;

    static std::uint32_t checksum(std::span<const std::uint8_t> bytes) noexcept;
};

}  // namespace OOXMLCore
