#pragma once

#include <Platform/LittleEndian.hpp>

#include <cstdint>

namespace OOXMLCore::detail {

// ZIP records are little-endian; callers have checked that the bytes lie inside the buffer.
namespace LittleEndian = Platform::LittleEndian;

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
