#pragma once
// Counters of the engine (warning counts, summary counts) are signed 64-bit
// and never wrap: at the largest value they stay there.
#include <cstdint>
#include <limits>

namespace SlideCore {

/// counter + amount for a non-negative amount, held at the largest value.
constexpr std::int64_t saturatingAdd(std::int64_t counter, std::int64_t amount) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    return counter > max - amount ? max : counter + amount;
}

}  // namespace SlideCore
