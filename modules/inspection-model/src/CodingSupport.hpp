#pragma once
// Building blocks of the encoded form, shared by the model's encoders:
// numbers, texts and enumerations with stored texts as JSON scalars, lists and
// sets as arrays, maps (whose keys are never plain text here) as arrays
// alternating key and value, and record members where an absent optional is
// left out when writing and read back as absent when missing or null.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <Platform/JSON.hpp>
#include <Themes/ThemeJSON.hpp>

#include "PresentationModel/CanonicalText.hpp"
#include "PresentationModel/Coding.hpp"
#include "PresentationModel/Enumeration.hpp"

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

template <NamedEnumeration E>
JSONValue encodeEnumeration(E value) {
    return JSONValue(std::string(toString(value)));
}

template <NamedEnumeration E>
E decodeEnumeration(const JSONValue& json) {
    const std::string text = Platform::JSON::decodeString(json);
    if (const auto value = fromString<E>(text)) return *value;
    throw DecodingError("cannot initialize from invalid raw value \"" + text + "\"");
}

template <class T>
JSONValue encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, CanonicalText>) {
        return JSONValue(value.str());
    } else if constexpr (IsThemeValue<T>) {
        return Themes::encodeJSON(value);  // the theme vocabulary's own form, its enumerations included
    } else if constexpr (NamedEnumeration<T>) {
        return encodeEnumeration(value);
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
    } else if constexpr (std::is_same_v<T, CanonicalText>) {
        return CanonicalText(Platform::JSON::decodeString(json));
    } else if constexpr (IsThemeValue<T>) {
        return Themes::decodeJSON<T>(json);
    } else if constexpr (NamedEnumeration<T>) {
        return decodeEnumeration<T>(json);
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

/// Writes one member of a record; an absent optional is left out.
template <class T>
void put(JSONValue& object, std::string_view name, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) object[std::string(name)] = encodeValue(*value);
    } else {
        object[std::string(name)] = encodeValue(value);
    }
}

/// Reads one member of a record; an optional reads as absent when missing or null.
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

}  // namespace PresentationModel::coding
