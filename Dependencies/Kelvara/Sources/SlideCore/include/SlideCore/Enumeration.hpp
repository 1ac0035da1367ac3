#pragma once
// Enumerations whose cases have stored texts (their raw values). Each one
// specialises EnumerationTable with its cases in declaration order, each with
// its text; toString, fromString (exact, case-sensitive) and allCases derive
// from that one list.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace SlideCore {

template <class E>
struct EnumerationTable;

template <class E>
concept NamedEnumeration = std::is_enum_v<E> && requires {
    EnumerationTable<E>::cases;
};

template <NamedEnumeration E>
constexpr std::string_view toString(E value) {
    for (const auto& [candidate, text] : EnumerationTable<E>::cases) {
        if (candidate == value) return text;
    }
    return {};
}

template <NamedEnumeration E>
constexpr std::optional<E> fromString(std::string_view text) {
    for (const auto& [candidate, candidateText] : EnumerationTable<E>::cases) {
        if (candidateText == text) return candidate;
    }
    return std::nullopt;
}

template <NamedEnumeration E>
constexpr auto allCases() {
    constexpr auto& cases = EnumerationTable<E>::cases;
    std::array<E, cases.size()> result{};
    for (std::size_t i = 0; i < cases.size(); ++i) result[i] = cases[i].first;
    return result;
}

}  // namespace SlideCore
