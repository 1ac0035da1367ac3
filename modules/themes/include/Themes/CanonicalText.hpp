#pragma once
// The base of the app's text wrappers (font names, tags, identities). The text
// is kept exactly as given; two values are equal when their texts are
// canonically equivalent, with no case folding and no trimming.
#include <compare>
#include <cstddef>
#include <string>
#include <utility>

#include <Platform/Text.hpp>

namespace Themes {

template <class Derived>
class CanonicalText {
public:
    CanonicalText() = default;
    explicit CanonicalText(std::string text) : rawValue(std::move(text)) {}

    std::string rawValue;

    friend bool operator==(const CanonicalText& a, const CanonicalText& b) {
        return Platform::canonicallyEqual(a.rawValue, b.rawValue);
    }
    /// Code-point order of the canonical forms; only for ordered containers.
    friend std::weak_ordering operator<=>(const CanonicalText& a, const CanonicalText& b) {
        return Platform::canonicalCompare(a.rawValue, b.rawValue) <=> 0;
    }
    std::size_t hash() const { return Platform::canonicalHash(rawValue); }
};

}  // namespace Themes
