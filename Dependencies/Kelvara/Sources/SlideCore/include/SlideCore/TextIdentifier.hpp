#pragma once
// A value type that wraps one text: a ledger feature, a capability profile, a
// diagnostic code. Built from any text; equal and hashed by the text under
// canonical equivalence; its JSON form is the bare string. Each wrapper is its
// own type, named by the Tag, so a feature is never passed as a code.
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <SlideCore/CanonicalText.hpp>

namespace SlideCore {

template <class Tag>
struct TextIdentifier {
    CanonicalText rawValue;

    TextIdentifier() = default;
    TextIdentifier(CanonicalText text) : rawValue(std::move(text)) {}
    TextIdentifier(std::string text) : rawValue(std::move(text)) {}
    TextIdentifier(const char* text) : rawValue(text) {}

    friend bool operator==(const TextIdentifier&, const TextIdentifier&) = default;
    friend auto operator<=>(const TextIdentifier&, const TextIdentifier&) = default;
};

/// A TextIdentifier, or a type derived from one that adds constants.
template <class T>
concept TextIdentifierType = requires(const T& value) {
    { value.rawValue } -> std::convertible_to<const CanonicalText&>;
}
&&std::constructible_from<T, std::string>;

}  // namespace SlideCore

template <class Tag>
struct std::hash<SlideCore::TextIdentifier<Tag>> {
    std::size_t operator()(const SlideCore::TextIdentifier<Tag>& identifier) const {
        return std::hash<SlideCore::CanonicalText>{}(identifier.rawValue);
    }
};
