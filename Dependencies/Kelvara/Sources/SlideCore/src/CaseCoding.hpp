#pragma once
// JSON form of the model's enumerations with payloads: an object with exactly
// one key, the case name, whose value is an object holding the payload
// (unlabelled payloads under "_0"). Each case is a struct with a static
// `caseName`; the variant's alternatives are the one list of cases, and the
// case names derive from it. Each case states its payloads as a field table
// (caseFields, Platform/FieldTable.hpp) beside the type's other JSON code.
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include <Platform/FieldTable.hpp>

#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

using Platform::Field;

template <class... Cases>
constexpr std::array<std::string_view, sizeof...(Cases)> caseNames(std::type_identity<std::variant<Cases...>>) {
    return {Cases::caseName...};
}

template <class Variant>
JSONValue encodeCases(const Variant& value) {
    return FieldCoding::encodeAlternatives(value, caseNames(std::type_identity<Variant>{}));
}

/// decodeCases<Variant>(json): the variant from its one case key.
template <class Variant>
Variant decodeCases(const JSONValue& json) {
    return FieldCoding::decodeAlternatives<Variant>(json, caseNames(std::type_identity<Variant>{}));
}

}  // namespace SlideCore
