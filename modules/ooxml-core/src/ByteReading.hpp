#pragma once

#include <cstdint>
#include <span>

namespace OOXMLCore::detail {

// Little-endian reads; callers have checked that the bytes lie inside the buffer.
inline std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::int64_t at) {
    const auto* p = bytes.data() + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::int64_t at) {
    const auto* p = bytes.data() + at;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t readU64(std::span<const std::uint8_t> bytes, std::int64_t at) {
    return static_cast<std::uint64_t>(readU32(bytes, at)) | (static_cast<std::uint64_t>(readU32(bytes, at + 4)) << 32);
}

// True when [offset, offset + length) lies inside a buffer of count bytes; never overflows.
inline bool spanFits(std::int64_t offset, std::int64_t length, std::int64_t count) {
    return offset >= 0 && length >= 0 && offset <= count && length <= count - offset;
}

constexpr std::uint32_t localHeaderSignature = 0x04034B50;
constexpr std::uint32_t centralHeaderSignature = 0x02014B50;
constexpr std::uint32_t endRecordSignature = 0x06054B50;
constexpr std::uint32_t zip64EndRecordSignature = 0x06064B50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t dataDescriptorSignature = 0x08074B50;

}  // namespace OOXMLCore::detail
