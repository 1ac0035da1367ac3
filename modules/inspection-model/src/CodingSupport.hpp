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
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Platform/FieldCoding.hpp>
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

/// The model's spelling of its members' values and of its decoding messages.
struct Dialect {
    using Value = JSONValue;
    static constexpr bool tracksPath = false;

    template <class T>
    static JSONValue encode(const T& value) {
        return encodeValue(value);
    }
    template <class T>
    static T decode(const JSONValue& json) {
        return decodeValue<T>(json);
    }
    template <class F>
    static JSONValue encodeWithin(std::string_view, F&& encode) {
        return encode();
    }
    /// Each member checks that it is read from an object, so a record of no fields reads from anything.
    static void checkRecord(const JSONValue&) {}
    static const JSONValue& requiredMember(const JSONValue& object, std::string_view name) {
        return Platform::JSON::member(object, name);
    }
    static const JSONValue* presentMember(const JSONValue& object, std::string_view name) {
        return Platform::JSON::optionalMember(object, name);
    }
    static std::pair<std::string, const JSONValue*> findCase(const JSONValue& json,
                                                             std::span<const std::string_view> names) {
        return Platform::JSON::decodeCase(json, names);
    }
};

using FieldCoding = Platform::JSON::FieldCoding<Dialect>;

}  // namespace PresentationModel::coding

namespace PresentationModel {

template <class T>
JSONValue Coder<T>::encode(const T& value) {
    if constexpr (Record<T>) {
        return coding::FieldCoding::encodeRecord(value);
    } else {
        static_assert(TaggedVariant<T>, "an encodable type states its fields or its cases");
        return coding::FieldCoding::encodeVariant(value);
    }
}

template <class T>
T Coder<T>::decode(const JSONValue& json) {
    if constexpr (Record<T>) {
        return coding::FieldCoding::decodeRecord<T>(json);
    } else {
        static_assert(TaggedVariant<T>, "an encodable type states its fields or its cases");
        return coding::FieldCoding::decodeVariant<T>(json);
    }
}

}  // namespace PresentationModel
