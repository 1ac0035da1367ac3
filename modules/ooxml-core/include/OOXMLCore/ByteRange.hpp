#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <Platform/Hashing.hpp>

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

}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::ByteRange> {
    std::size_t operator()(const OOXMLCore::ByteRange& range) const noexcept {
        return Platform::hashValues(range.lower, range.upper);
    }
};
