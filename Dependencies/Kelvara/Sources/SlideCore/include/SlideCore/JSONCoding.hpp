#pragma once
// The engine's JSON forms. A record is an object keyed by its field names; an
// absent optional field is left out when writing, and a missing or null key
// reads as absent. Enumerations are their raw-value strings. Every type with a
// JSON form declares its encodeJSON overload and its decodeJSON specialisation
// beside the type. Decoding throws Platform::JSON::DecodingError.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Platform/FieldCoding.hpp>
#include <Platform/FieldTable.hpp>
#include <Platform/JSON.hpp>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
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
