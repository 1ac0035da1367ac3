#pragma once
// What a deflate stream can expand to, for the two package readers: an entry that declares more
// than its compressed data can make is refused before its buffer is made, as a small package
// claiming hundreds of megabytes would otherwise have them cleared on every read.
#include <cstdint>
#include <limits>

namespace Platform {

/// Deflate writes at most 1,032 bytes for each byte it reads (a longest match coded in two
/// bits), plus a little for the stream's framing.
inline constexpr std::int64_t maxDeflateRatio = 1032;
inline constexpr std::int64_t deflateFramingBytes = 1024;

/// Whether `compressedSize` bytes of deflate data could expand to `expandedSize` bytes.
constexpr bool deflateCanReach(std::int64_t compressedSize, std::int64_t expandedSize) {
    if (compressedSize >= (std::numeric_limits<std::int64_t>::max() - deflateFramingBytes) / maxDeflateRatio)
        return true;
    return expandedSize <= compressedSize * maxDeflateRatio + deflateFramingBytes;
}

}  // namespace Platform
