#pragma once
// Enumerations stored as texts. Each enumeration lists its raw values once, in
// case order, by specialising RawValues; toString and fromString derive from
// that list and match exactly (case-sensitive, nothing trimmed).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Orvessa::PresentationModel {

/// Specialise with `static constexpr std::array<std::string_view, N> texts`, one per case in order.
template <class E>
struct RawValues;

template <class E>
concept RawValued = std::is_enum_v<E> && requires {
    RawValues<E>::texts.size();
};

template <RawValued E>
constexpr std::string_view toString(E value) {
    return RawValues<E>::texts[static_cast<std::size_t>(value)];
}

/// The case whose raw value is exactly `text`; none for any other text.
template <RawValued E>
constexpr std::optional<E> fromString(std::string_view text) {
    for (std::size_t i = 0; i < RawValues<E>::texts.size(); ++i) {
        if (RawValues<E>::texts[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace Orvessa::PresentationModel
