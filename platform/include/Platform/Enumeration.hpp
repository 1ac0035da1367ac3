#pragma once
// Enumerations with stored texts, each written once as a table. An enumeration
// takes part by declaring, in its own namespace,
//
//     constexpr std::array<std::pair<E, std::string_view>, N> enumerationCases(E);
//
// returning its cases in declaration order, each with its text. The functions
// below derive from that table the text of a case, the case of a text (exact
// and case-sensitive) and the list of all cases in declaration order.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

template <class E>
concept NamedEnumeration = std::is_enum_v<E> && requires(E value) {
    { enumerationCases(value)[0].second } -> std::convertible_to<std::string_view>;
};

/// The text of a case.
template <NamedEnumeration E>
constexpr std::string_view toString(E value) {
    for (const auto& [candidate, text] : enumerationCases(E{})) {
        if (candidate == value) return text;
    }
    return {};
}

/// The case whose text is exactly `text`; nothing for any other text.
template <NamedEnumeration E>
constexpr std::optional<E> fromString(std::string_view text) {
    for (const auto& [candidate, candidateText] : enumerationCases(E{})) {
        if (candidateText == text) return candidate;
    }
    return std::nullopt;
}

/// Every case in declaration order.
template <NamedEnumeration E>
constexpr auto allCases() {
    constexpr auto cases = enumerationCases(E{});
    std::array<E, cases.size()> result{};
    for (std::size_t i = 0; i < cases.size(); ++i) result[i] = cases[i].first;
    return result;
}

}  // namespace Platform
