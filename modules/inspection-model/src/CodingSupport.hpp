#pragma once
// How the encoded form is derived from the tables of Coding.hpp: numbers and
// texts as JSON scalars, lists and sets as arrays, maps (whose keys are never
// plain text here) as arrays alternating key and value, records member by
// member, tagged variants as objects with exactly one case member. A type's
// source file includes this and instantiates `Coder` for the type.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Platform/JSON.hpp>
#include <Themes/CanonicalText.hpp>
#include <Themes/ThemeJSON.hpp>

#include "PresentationModel/Coding.hpp"

namespace PresentationModel::coding {

using Platform::JSON::DecodingError;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsSet : std::false_type {};
template <class T>
struct IsSet<std::set<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

/// The theme vocabulary brings its own encoded form.
template <class T>
concept IsThemeValue = requires(const T& value) {
    Themes::encodeJSON(value);
};

/// The model's text wrappers encode as their text alone.
template <class T>
concept IsText = std::is_base_of_v<Themes::CanonicalText<T>, T>;

template <class T>
JSONValue encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
        return JSONValue(value);
    } else if constexpr (IsText<T>) {
        return JSONValue(value.rawValue);
    } else if constexpr (IsThemeValue<T>) {
        return Themes::encodeJSON(value);  // the theme vocabulary's own form, its enumerations included
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        JSONValue array = JSONValue::array();
        for (const auto& element : value) array.push_back(encodeValue(element));
        return array;
    } else if constexpr (IsMap<T>::value) {
        return Platform::JSON::encodePairs(
            value, [](const auto& key) { return encodeValue(key); },
            [](const auto& element) { return encodeValue(element); });
    } else {
        return encodeJSON(value);  // the model's own types
    }
}

template <class T>
T decodeValue(const JSONValue& json) {
    if constexpr (std::is_same_v<T, bool>) {
        return Platform::JSON::decodeBool(json);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Platform::JSON::decodeInt(json);
    } else if constexpr (IsText<T>) {
        return T(Platform::JSON::decodeString(json));
    } else if constexpr (IsThemeValue<T>) {
        return Themes::decodeJSON<T>(json);
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        if (!json.is_array()) throw DecodingError(std::string("expected an array, found ") + json.type_name());
        T result;
        for (const auto& element : json) {
            if constexpr (IsVector<T>::value) {
                result.push_back(decodeValue<typename T::value_type>(element));
            } else {
                result.insert(decodeValue<typename T::value_type>(element));
            }
        }
        return result;
    } else if constexpr (IsMap<T>::value) {
        return Platform::JSON::decodePairs<T>(
            json, [](const JSONValue& key) { return decodeValue<typename T::key_type>(key); },
            [](const JSONValue& element) { return decodeValue<typename T::mapped_type>(element); });
    } else {
        return PresentationModel::decodeJSON<T>(json);
    }
}

/// Writes one member of an object; an absent optional is left out.
template <class T>
void put(JSONValue& object, std::string_view name, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) object[std::string(name)] = encodeValue(*value);
    } else {
        object[std::string(name)] = encodeValue(value);
    }
}

/// Reads one member of an object; an optional reads as absent when missing or null.
template <class T>
T get(const JSONValue& object, std::string_view name) {
    if constexpr (IsOptional<T>::value) {
        const JSONValue* member = Platform::JSON::optionalMember(object, name);
        if (!member) return std::nullopt;
        return decodeValue<typename T::value_type>(*member);
    } else {
        return decodeValue<T>(Platform::JSON::member(object, name));
    }
}

/// An object with one member per field of the table.
template <class T, class Fields>
JSONValue encodeFields(const T& value, const Fields& fields) {
    JSONValue json = JSONValue::object();
    std::apply([&](const auto&... field) { (put(json, field.name, value.*field.member), ...); }, fields);
    return json;
}

/// The fields of the table read in declaration order (a braced list keeps
/// that order); the first failure ends the decoding. The table lists every
/// field of the type, so the type is built from them directly.
template <class T, class Fields>
T decodeFields(const JSONValue& json, const Fields& fields) {
    return std::apply(
        [&](const auto&... field) {
            return T{get<std::remove_cvref_t<decltype(std::declval<const T&>().*field.member)>>(json, field.name)...};
        },
        fields);
}

template <class Payload>
JSONValue encodePayload(const Payload& payload) {
    if constexpr (CasePayload<Payload>) {
        return encodeFields(payload, caseFields<Payload>);
    } else {
        JSONValue json = JSONValue::object();
        put(json, "_0", payload);
        return json;
    }
}

template <class Payload>
Payload decodePayload(const JSONValue& json) {
    if constexpr (CasePayload<Payload>) {
        return decodeFields<Payload>(json, caseFields<Payload>);
    } else {
        return get<Payload>(json, "_0");
    }
}

/// The alternative of `Variant` at the case `index`, decoded from its payload.
template <class Variant, std::size_t... I>
Variant decodeAlternative(std::size_t index, const JSONValue& payload, std::index_sequence<I...>) {
    std::optional<Variant> result;
    (void)((index == I ? (result.emplace(std::in_place_index<I>,
                                         decodePayload<std::variant_alternative_t<I, Variant>>(payload)),
                          true)
                       : false) ||
           ...);
    return *std::move(result);
}

}  // namespace PresentationModel::coding

namespace PresentationModel {

template <class T>
JSONValue Coder<T>::encode(const T& value) {
    if constexpr (Record<T>) {
        return coding::encodeFields(value, recordFields<T>);
    } else {
        static_assert(TaggedVariant<T>, "an encodable type states its fields or its cases");
        return Platform::JSON::encodeCase(
            variantCases<T>[value.value.index()],
            std::visit([](const auto& payload) { return coding::encodePayload(payload); }, value.value));
    }
}

template <class T>
T Coder<T>::decode(const JSONValue& json) {
    if constexpr (Record<T>) {
        return coding::decodeFields<T>(json, recordFields<T>);
    } else {
        static_assert(TaggedVariant<T>, "an encodable type states its fields or its cases");
        using Variant = decltype(T::value);
        const auto [name, payload] = Platform::JSON::decodeCase(json, variantCases<T>);
        std::size_t index = 0;
        while (variantCases<T>[index] != name) ++index;  // decodeCase returns one of the names
        return T{coding::decodeAlternative<Variant>(index, *payload,
                                                    std::make_index_sequence<std::variant_size_v<Variant>>{})};
    }
}

}  // namespace PresentationModel
