#pragma once
// Hashing of values made of fields: each field's hash is mixed into a running
// seed in declaration order, so that equal values hash equally and the order of
// the fields matters.
#include <cstddef>
#include <functional>
#include <optional>

namespace Platform {

/// Mixes one more hash into the seed.
constexpr void hashMix(std::size_t& seed, std::size_t hash) noexcept {
    seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

/// Mixes the std::hash of a value into the seed.
template <class T>
void hashCombine(std::size_t& seed, const T& value) noexcept(noexcept(std::hash<T>{}(value))) {
    hashMix(seed, std::hash<T>{}(value));
}

/// The fields' hashes mixed in the order given, from a zero seed.
template <class... T>
std::size_t hashValues(const T&... values) noexcept((noexcept(std::hash<T>{}(values)) && ...)) {
    std::size_t seed = 0;
    (hashCombine(seed, values), ...);
    return seed;
}

/// An absent value hashes differently from every present one it could hold:
/// a presence marker, then the value's hash.
template <class T>
std::size_t hashOptional(const std::optional<T>& value) noexcept(noexcept(std::hash<T>{}(*value))) {
    std::size_t seed = value.has_value() ? 1 : 0;
    if (value) hashCombine(seed, *value);
    return seed;
}

}  // namespace Platform
