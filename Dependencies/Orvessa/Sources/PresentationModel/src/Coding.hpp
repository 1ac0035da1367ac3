/*
 * Maps model values to JSON values and back, with one branch picked per C++ type at compile time.
 * encodeValue and decodeValue call themselves for list elements and map entries, and hand records
 * and variants to FieldCoding, which works through Dialect and so comes back to the same two
 * functions. An error raised deep inside is caught at each list or map on its way out and rethrown
 * with that level's index or key added. Null is turned away at the head of decodeValue, before any
 * branch looks at the type.
 */
#pragma once
// The layout model's values inside its records: numbers, texts, Base64 bytes,
// enumeration texts, lists and text-keyed maps, each error on its way out
// naming where it arose. Records and tagged unions are coded from their tables
// (ModelFields.hpp) by the platform's field coding, in this dialect.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationModel/SharedBytes.hpp>
#include <Platform/Base64.hpp>
#include <Platform/Enumeration.hpp>
#include <Platform/FieldCoding.hpp>
#include <Platform/FieldTable.hpp>

namespace Orvessa::PresentationModel::Coding {

using Kind = JSONDecodingError::Kind;

/// True when T is Template<...>, such as std::optional<double>.
template <class T, template <class...> class Template>
inline constexpr bool isInstance = false;
// The pack also takes in defaulted parameters, so std::vector<double> matches with its allocator
// as the second argument.
template <template <class...> class Template, class... Arguments>
inline constexpr bool isInstance<Template<Arguments...>, Template> = true;

// Holds only for maps with std::string keys and the default comparator and allocator; another kind
// of map goes on to the later branches.
template <class T>
inline constexpr bool isTextMap = false;
template <class V>
inline constexpr bool isTextMap<std::map<std::string, V>> = true;

// Declared ahead of Dialect, which calls it, because its definition needs FieldCoding and
// FieldCoding is built from Dialect.
template <class T>
JSONValue encodeValue(const T& value);

// Returns what encode returns. A JSONEncodingError leaves as a new error with key added to its
// path, and other exceptions pass through unchanged.
template <class F>
auto encodeChild(std::string_view key, F&& encode) {
    try {
        return encode();
    } catch (const JSONEncodingError& error) {
        throw error.within(key);
    }
}

std::string kindName(const JSONValue& json);

[[noreturn]] void throwTypeMismatch(std::string_view expected, const JSONValue& json);

/// Null where a value is required (a required key, a list element, a case payload).
void requireValue(const JSONValue& json);

template <class T>
T decodeValue(const JSONValue& json);

/// The layout model's spelling of its values and of its decoding messages:
/// errors carry the path from the value read.
struct Dialect {
    using Value = JSONValue;
    static constexpr bool tracksPath = true;

    template <class T>
    static JSONValue encode(const T& value) {
        return encodeValue(value);
    }
    template <class T>
    static T decode(const JSONValue& json) {
        return decodeValue<T>(json);
    }
    template <class F>
    static JSONValue encodeWithin(std::string_view key, F&& encode) {
        return encodeChild(key, encode);
    }
    // Null is tested first, so it is reported as valueNotFound and not as a type mismatch.
    static void checkRecord(const JSONValue& json) {
        requireValue(json);
        if (!json.is_object()) throwTypeMismatch("an object", json);
    }
    // A member that is present but null is still returned; decodeValue then rejects it as
    // valueNotFound, which keeps a missing key and a null value apart. The reference points into
    // object and lives no longer than it does.
    static const JSONValue& requiredMember(const JSONValue& object, std::string_view name) {
        const auto found = object.find(name);
        if (found == object.end()) {
            throw JSONDecodingError(Kind::keyNotFound, "No value associated with key \"" + std::string(name) + "\".");
        }
        return *found;
    }
    // A missing member and a null one both give nullptr, so a caller cannot tell them apart.
    // Otherwise the pointer refers into object.
    static const JSONValue* presentMember(const JSONValue& object, std::string_view name) {
        const auto found = object.find(name);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }
    /// Members that name no case are ignored and not counted; the count is
    /// settled before any payload is read.
    static std::pair<std::string, const JSONValue*> findCase(const JSONValue& json,
                                                             std::span<const std::string_view> names) {
        if (!json.is_object()) throwTypeMismatch("an object", json);
        return Platform::JSON::decodeCase(json, names);
    }
};

using FieldCoding = Platform::JSON::FieldCoding<Dialect>;

// The scalar tests compare exact types, so an int or a float takes none of the scalar branches.
template <class T>
JSONValue encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        // The JSON library would write such a number as null, and the value would be lost on
        // reading back.
        if (!std::isfinite(value)) throw JSONEncodingError("a number that is infinite or NaN has no JSON form");
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, SharedBytes>) {
        return JSONValue(Platform::base64Encoded(value.bytes()));
    } else if constexpr (Platform::NamedEnumeration<T>) {
        return JSONValue(std::string(Platform::toString(value)));
    } else if constexpr (isInstance<T, std::vector>) {
        // Starting from an explicit array makes an empty list come out as [] and not as null; the
        // map branch starts from an explicit object for the same reason.
        JSONValue array = JSONValue::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                array.push_back(encodeValue(value[i]));
            } catch (const JSONEncodingError& error) {
                // The std::size_t argument selects the overload that writes an index, so a failure
                // in the third element adds [2] to the path.
                throw error.within(i);
            }
        }
        return array;
    } else if constexpr (isTextMap<T>) {
        JSONValue object = JSONValue::object();
        for (const auto& [key, element] : value) {
            // Captured by name: clang 14 (the fuzz build) cannot capture a structured binding.
            object[key] = encodeChild(key, [&item = element] { return encodeValue(item); });
        }
        return object;
    } else if constexpr (Platform::Record<T>) {
        return FieldCoding::encodeRecord(value);
    } else {
        static_assert(Platform::TaggedVariant<T>, "a type without a JSON form");
        return FieldCoding::encodeVariant(value);
    }
}

// The decoding twin of encodeChild: it catches JSONDecodingError only.
template <class F>
auto decodeChild(std::string_view key, F&& decode) {
    try {
        return decode();
    } catch (const JSONDecodingError& error) {
        throw error.within(key);
    }
}

std::int64_t decodeInteger(const JSONValue& json);
double decodeDouble(const JSONValue& json);
std::string decodeString(const JSONValue& json);
SharedBytes decodeBytes(const JSONValue& json);

// A value that is not a string fails in decodeString as a type mismatch, while a string that names
// no enumerator is reported as corrupted data.
template <Platform::NamedEnumeration E>
E decodeRawValue(const JSONValue& json) {
    const std::string text = decodeString(json);
    if (const auto value = Platform::fromString<E>(text)) return *value;
    throw JSONDecodingError(Kind::dataCorrupted, "Cannot initialize from invalid raw value \"" + text + "\".");
}

template <class T>
T decodeValue(const JSONValue& json) {
    // Since elements and entries are decoded through this same function, a null inside a list or
    // map is rejected here too.
    requireValue(json);
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) throwTypeMismatch("a boolean", json);
        return json.get<bool>();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return decodeInteger(json);
    } else if constexpr (std::is_same_v<T, double>) {
        return decodeDouble(json);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return decodeString(json);
    } else if constexpr (std::is_same_v<T, SharedBytes>) {
        return decodeBytes(json);
    } else if constexpr (Platform::NamedEnumeration<T>) {
        return decodeRawValue<T>(json);
    } else if constexpr (isInstance<T, std::vector>) {
        if (!json.is_array()) throwTypeMismatch("an array", json);
        T list;
        list.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                // One bad element abandons the whole list; no partial result gets out.
                list.push_back(decodeValue<typename T::value_type>(json[i]));
            } catch (const JSONDecodingError& error) {
                throw error.within(i);
            }
        }
        return list;
    } else if constexpr (isTextMap<T>) {
        if (!json.is_object()) throwTypeMismatch("an object", json);
        T map;
        for (const auto& [key, element] : json.items()) {
            // Keys of a JSON object are unique, so emplace does not meet a key that the map
            // already holds.
            map.emplace(key,
                        decodeChild(key, [&item = element] { return decodeValue<typename T::mapped_type>(item); }));
        }
        return map;
    } else if constexpr (Platform::Record<T>) {
        return FieldCoding::decodeRecord<T>(json);
    } else {
        // The condition depends on T, so it is checked only for a type that has passed by every
        // branch above.
        static_assert(Platform::TaggedVariant<T>, "a type without a JSON form");
        return FieldCoding::decodeVariant<T>(json);
    }
}

}  // namespace Orvessa::PresentationModel::Coding
