#pragma once
// Little-endian integers, as ZIP records, BMP headers and Intel-ordered TIFF
// store them. Readers take an offset the caller has already checked against
// the buffer's size. Big-endian integers are in BigEndian.hpp.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform::LittleEndian {

inline std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(u16(bytes, offset)) | (static_cast<std::uint32_t>(u16(bytes, offset + 2)) << 16);
}

inline std::uint64_t u64(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(u32(bytes, offset)) | (static_cast<std::uint64_t>(u32(bytes, offset + 4)) << 32);
}

inline void append16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    append16(out, static_cast<std::uint16_t>(value));
    append16(out, static_cast<std::uint16_t>(value >> 16));
}

/// Overwrites four bytes already in place, for a field known only once later fields are written.
inline void put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace Platform::LittleEndian
