#pragma once
// Hash-map keys that compare under canonical equivalence, exactly and
// case-sensitively otherwise: two spellings of one accented name are one key.
#include <cstddef>
#include <string>

#include <Platform/Text.hpp>

namespace Tavolin {

struct CanonicalKeyHash {
    std::size_t operator()(const std::string& key) const { return Platform::canonicalHash(key); }
};

struct CanonicalKeyEqual {
    bool operator()(const std::string& a, const std::string& b) const { return Platform::canonicallyEqual(a, b); }
};

}  // namespace Tavolin
