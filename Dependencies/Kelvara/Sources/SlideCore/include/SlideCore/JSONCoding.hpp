#pragma once
// The engine's JSON forms. A record is an object keyed by its field names; an
// absent optional field is left out when writing, and a missing or null key
// reads as absent. Enumerations are their raw-value strings. Every type with a
// JSON form declares its encodeJSON overload and its decodeJSON specialisation
// beside the type. Maps keyed by text are objects, other maps [key, value, ...]
// arrays; byte buffers are Base64 text. Decoding throws
// Platform::JSON::DecodingError.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Platform/FieldCoding.hpp>
#include <Platform/FieldTable.hpp>
#include <Platform/Base64.hpp>
#include <Platform/Enumeration.hpp>
#include <Platform/JSON.hpp>
#include <Platform/Numbers.hpp>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/OptionalBox.hpp>
#include <SlideCore/TextIdentifier.hpp>

namespace SlideCore {

using JSONValue = Platform::JSON::OrderedValue;
using Platform::allCases;
using Platform::fromString;
using Platform::NamedEnumeration;
using Platform::toString;
using Platform::JSON::DecodingError;

template <class T>
inline constexpr bool hasNoJSONForm = false;
template <class T>
inline constexpr bool isVector = false;
template <class T>
inline constexpr bool isVector<std::vector<T>> = true;
template <class T>
inline constexpr bool isMap = false;
template <class K, class V>
inline constexpr bool isMap<std::map<K, V>> = true;
template <class T>
inline constexpr bool isTextMap = false;
template <class V>
inline constexpr bool isTextMap<std::map<CanonicalText, V>> = true;

/// A map as an object keyed by its keys' texts: text keys as they are, integer
/// keys in decimal. `contents` names what the object holds and `key` what its
/// keys are, in the messages for anything else.
struct KeyedObject {
    std::string_view contents{};
    std::string_view keyName{};

    template <class Map>
    JSONValue encode(const Map& map) const;
    template <class Map>
    Map decode(const JSONValue& json) const;
};

/// A count of milliseconds, a whole number from 0 through 4294967295.
struct Milliseconds {
    static JSONValue encode(std::uint32_t milliseconds) { return JSONValue(std::int64_t{milliseconds}); }
    template <class T>
    static std::uint32_t decode(const JSONValue& json) {
        const std::int64_t value = Platform::JSON::decodeInt(json);
        if (value < 0 || value > 0xFFFFFFFF) {
            throw DecodingError("expected milliseconds from 0 through 4294967295, found " + std::to_string(value));
        }
        return static_cast<std::uint32_t>(value);
    }
};

/// decodeJSON<T>(json) for every type with a JSON form.
template <class T>
T decodeJSON(const JSONValue& json) {
    if constexpr (std::is_same_v<T, bool>) {
        return Platform::JSON::decodeBool(json);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Platform::JSON::decodeInt(json);
    } else if constexpr (std::is_same_v<T, double>) {
        return Platform::JSON::decodeDouble(json);
    } else if constexpr (NamedEnumeration<T>) {
        const std::string text = Platform::JSON::decodeString(json);
        if (const auto value = fromString<T>(text)) return *value;
        throw DecodingError("\"" + text + "\" is not one of the raw values");
    } else if constexpr (TextIdentifierType<T>) {
        return T(Platform::JSON::decodeString(json));
    } else if constexpr (isTextMap<T>) {
        return KeyedObject{}.decode<T>(json);
    } else if constexpr (isMap<T>) {
        return Platform::JSON::decodePairs<T>(json, decodeJSON<typename T::key_type>,
                                              decodeJSON<typename T::mapped_type>);
    } else if constexpr (isVector<T>) {
        if (!json.is_array()) throw DecodingError(std::string("expected an array, found ") + json.type_name());
        T values;
        values.reserve(json.size());
        for (const JSONValue& element : json) values.push_back(decodeJSON<typename T::value_type>(element));
        return values;
    } else {
        static_assert(hasNoJSONForm<T>, "this type has no JSON form");
    }
}

inline JSONValue encodeJSON(bool value) {
    return JSONValue(value);
}
inline JSONValue encodeJSON(std::int64_t value) {
    return JSONValue(value);
}
/// While one lives on a thread, encodeJSON keeps a non-finite number in the
/// JSON value instead of refusing it, for a writer that spells such numbers
/// itself (the canonical text of fingerprints). Scopes nest.
class NonFiniteNumbersKept {
public:
    NonFiniteNumbersKept() noexcept;
    ~NonFiniteNumbersKept();
    NonFiniteNumbersKept(const NonFiniteNumbersKept&) = delete;
    NonFiniteNumbersKept& operator=(const NonFiniteNumbersKept&) = delete;

    /// True while a scope lives on the calling thread.
    static bool active() noexcept;

private:
    bool outer_;
};

/// Non-finite numbers have no JSON form: they throw std::invalid_argument,
/// unless a NonFiniteNumbersKept scope lives on the calling thread.
inline JSONValue encodeJSON(double value) {
    if (!std::isfinite(value) && NonFiniteNumbersKept::active()) return JSONValue(value);
    return Platform::JSON::encodeDouble<JSONValue>(value);
}

template <NamedEnumeration E>
JSONValue encodeJSON(E value) {
    return JSONValue(std::string(toString(value)));
}

template <class T>
JSONValue encodeJSON(const std::vector<T>& values) {
    JSONValue array = JSONValue::array();
    for (const T& value : values) array.push_back(encodeJSON(value));
    return array;
}

template <class V>
JSONValue encodeJSON(const std::map<CanonicalText, V>& map) {
    return KeyedObject{}.encode(map);
}
template <class K, class V>
JSONValue encodeJSON(const std::map<K, V>& map) {
    return Platform::JSON::encodePairs(
        map, [](const K& key) { return encodeJSON(key); }, [](const V& value) { return encodeJSON(value); });
}

/// A null buffer holds no bytes.
inline JSONValue encodeJSON(const SharedBytes& bytes) {
    return JSONValue(bytes ? Platform::base64Encoded(*bytes) : std::string());
}

/// A view's member: what it refers to.
template <class T>
JSONValue encodeJSON(std::reference_wrapper<const T> value) {
    return encodeJSON(value.get());
}

inline JSONValue encodeJSON(const CanonicalText& text) {
    return JSONValue(text.str());
}
template <class Tag>
JSONValue encodeJSON(const TextIdentifier<Tag>& identifier) {
    return encodeJSON(identifier.rawValue);
}

template <>
inline CanonicalText decodeJSON<CanonicalText>(const JSONValue& json) {
    return CanonicalText(Platform::JSON::decodeString(json));
}

template <>
inline SharedBytes decodeJSON<SharedBytes>(const JSONValue& json) {
    auto bytes = Platform::base64Decoded(Platform::JSON::decodeString(json));
    if (!bytes) throw DecodingError("expected bytes as Base64 text");
    return std::make_shared<const Bytes>(std::move(*bytes));
}

template <class Map>
JSONValue KeyedObject::encode(const Map& map) const {
    JSONValue object = JSONValue::object();
    for (const auto& [key, value] : map) {
        if constexpr (std::is_same_v<typename Map::key_type, CanonicalText>) {
            object[key.str()] = encodeJSON(value);
        } else {
            object[std::to_string(key)] = encodeJSON(value);
        }
    }
    return object;
}

template <class Map>
Map KeyedObject::decode(const JSONValue& json) const {
    if (!json.is_object()) {
        const std::string of = contents.empty() ? "" : " of " + std::string(contents);
        throw DecodingError("expected an object" + of + ", found " + json.type_name());
    }
    Map map;
    for (const auto& [text, value] : json.items()) {
        if constexpr (std::is_same_v<typename Map::key_type, CanonicalText>) {
            map.insert_or_assign(CanonicalText(text), decodeJSON<typename Map::mapped_type>(value));
        } else {
            const std::optional<std::int64_t> number = Platform::parseInt64(text);
            if (!number) {
                throw DecodingError("the " + std::string(keyName) + " key \"" + text + "\" is not a decimal integer");
            }
            map.insert_or_assign(*number, decodeJSON<typename Map::mapped_type>(value));
        }
    }
    return map;
}

/// A required member decoded as T.
template <class T>
T decodeMember(const JSONValue& object, std::string_view name) {
    return decodeJSON<T>(Platform::JSON::member(object, name));
}

/// An optional member: absent when missing or null.
template <class T>
std::optional<T> decodeOptionalMember(const JSONValue& object, std::string_view name) {
    if (const JSONValue* member = Platform::JSON::optionalMember(object, name)) return decodeJSON<T>(*member);
    return std::nullopt;
}

/// Writes the member only when the value is present.
template <class T>
void encodeOptionalMember(JSONValue& object, std::string_view name, const std::optional<T>& value) {
    if (value) object[std::string(name)] = encodeJSON(*value);
}

/// The engine's spelling of its members' values and of its decoding messages,
/// for the records and case payloads coded from their field tables.
struct Dialect {
    using Value = JSONValue;
    static constexpr bool tracksPath = false;

    template <class T>
    static JSONValue encode(const T& value) {
        return encodeJSON(value);
    }
    template <class T>
    static T decode(const JSONValue& json) {
        return decodeJSON<T>(json);
    }
    template <class F>
    static JSONValue encodeWithin(std::string_view, F&& encode) {
        return encode();
    }
    /// Each member checks that it is read from an object, so a case of no payload reads from any object.
    static void checkRecord(const JSONValue&) {}
    static const JSONValue& requiredMember(const JSONValue& object, std::string_view name) {
        return Platform::JSON::member(object, name);
    }
    static const JSONValue* presentMember(const JSONValue& object, std::string_view name) {
        return Platform::JSON::optionalMember(object, name);
    }
    static std::pair<std::string, const JSONValue*> findCase(const JSONValue& json,
                                                             std::span<const std::string_view> names) {
        auto found = Platform::JSON::decodeCase(json, names);
        if (!found.second->is_object()) {
            throw DecodingError("expected an object for the case \"" + found.first + "\", found " +
                                found.second->type_name());
        }
        return found;
    }
};

using FieldCoding = Platform::JSON::FieldCoding<Dialect>;

}  // namespace SlideCore

/// A boxed value is absent when empty.
template <class T>
struct Platform::JSON::Presence<SlideCore::OptionalBox<T>> {
    using Value = T;
    static const T* value(const SlideCore::OptionalBox<T>& box) { return box ? &*box : nullptr; }
    static SlideCore::OptionalBox<T> holding(T value) { return SlideCore::OptionalBox<T>(std::move(value)); }
};

/// A null buffer is no bytes at all (a buffer of none is present).
template <>
struct Platform::JSON::Presence<SlideCore::SharedBytes> {
    using Value = SlideCore::SharedBytes;
    static const Value* value(const SlideCore::SharedBytes& bytes) { return bytes ? &bytes : nullptr; }
    static Value holding(Value bytes) { return bytes; }
};
