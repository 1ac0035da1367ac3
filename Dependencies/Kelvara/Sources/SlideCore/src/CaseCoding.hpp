#pragma once
// JSON form of the model's enumerations with payloads: an object with exactly
// one key, the case name, whose value is an object holding the payload
// (unlabelled payloads under "_0"). Each case is a struct with a static
// `caseName`; the variant's alternatives are the one list of cases, and the
// case names for decoding derive from it. A case's payload is coded by the
// overloads encodePayload(case) and decodePayload(json, std::type_identity<Case>)
// defined in namespace SlideCore beside the type's other JSON code, where
// argument-dependent lookup finds them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

template <class... Cases>
JSONValue encodeCases(const std::variant<Cases...>& value) {
    return std::visit(
        [](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            return Platform::JSON::encodeCase(Case::caseName, encodePayload(payload));
        },
        value);
}

template <class... Cases>
std::variant<Cases...> decodeCases(const JSONValue& json, std::type_identity<std::variant<Cases...>>) {
    static constexpr std::array<std::string_view, sizeof...(Cases)> names{Cases::caseName...};
    // Not a structured binding: the lambda below captures both, which clang 14 (the fuzz build) refuses.
    const auto decoded = Platform::JSON::decodeCase(json, names);
    const std::string& name = decoded.first;
    const JSONValue* payload = decoded.second;
    if (!payload->is_object()) {
        throw DecodingError("expected an object for the case \"" + name + "\", found " + payload->type_name());
    }
    std::optional<std::variant<Cases...>> result;
    const auto decodeIfNamed = [&]<class Case>(std::type_identity<Case> tag) {
        if (name != Case::caseName) return false;
        result.emplace(decodePayload(*payload, tag));
        return true;
    };
    (decodeIfNamed(std::type_identity<Cases>{}) || ...);
    return std::move(*result);
}

/// decodeCases<Variant>(json): the variant from its one case key.
template <class Variant>
Variant decodeCases(const JSONValue& json) {
    return decodeCases(json, std::type_identity<Variant>{});
}

/// {"_0": payload}, the form of a single unlabelled payload.
inline JSONValue unlabelled(JSONValue payload) {
    return JSONValue{{"_0", std::move(payload)}};
}

/// A case object's content is ignored where the case has no payload.
inline JSONValue noPayload() {
    return JSONValue::object();
}

}  // namespace SlideCore
