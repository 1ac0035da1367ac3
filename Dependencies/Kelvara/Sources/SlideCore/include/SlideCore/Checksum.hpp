#pragma once
// The CRC-32 of ZIP packages, shared by the package reader and the ZIP writer.
#include <cstdint>
#include <span>

namespace SlideCore::Checksum {

/// zlib's crc32 started from 0, fed 64 KiB at a time; cancellation is checked
/// before each chunk and once after the last (an empty buffer gives 0).
std::uint32_t crc(std::span<const std::uint8_t> bytes);

}  // namespace SlideCore::Checksum
