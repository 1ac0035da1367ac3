#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace OOXMLCore {

// A half-open range of byte offsets into one part, counted from its first byte.
// Signed so that a caller's bad patch range can be refused instead of wrapping.
struct ByteRange {
    std::int64_t lower = 0;
    std::int64_t upper = 0;

    std::int64_t size() const noexcept { return upper - lower; }
    bool empty() const noexcept { return upper == lower; }

    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// Mixes one more value into a running hash (boost-style combine).
template <class T>
void hashCombine(std::size_t& seed, const T& value) noexcept {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::ByteRange> {
    std::size_t operator()(const OOXMLCore::ByteRange& range) const noexcept {
        std::size_t seed = 0;
        OOXMLCore::hashCombine(seed, range.lower);
        OOXMLCore::hashCombine(seed, range.upper);
        return seed;
    }
};
