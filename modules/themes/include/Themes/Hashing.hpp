#pragma once
// Combining hashes of the fields of a value, in declaration order.
#include <cstddef>
#include <functional>
#include <optional>

namespace Themes {

inline void hashCombine(std::size_t& seed, std::size_t value) noexcept {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

/// An absent value hashes differently from every present one it could hold.
template <class T>
std::size_t hashOptional(const std::optional<T>& value) noexcept {
    std::size_t seed = value.has_value() ? 1 : 0;
    if (value) hashCombine(seed, std::hash<T>{}(*value));
    return seed;
}

}  // namespace Themes
