#pragma once
// The machinery behind encodeJSON and decodeJSON. A record type lists its
// members once in Fields<T> (name and member pointer, in declaration order); a
// tagged union lists its cases once in Cases<T> (name and case type, whose own
// Fields are the payload keys). Writing, reading and the error paths all
// derive from those lists.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Orvessa/PresentationModel/SharedBytes.hpp>
#include <Platform/Base64.hpp>

namespace Orvessa::PresentationModel::Coding {

using Kind = JSONDecodingError::Kind;

template <class Owner, class Member>
struct Field {
    std::string_view name;
    Member Owner::*member;
};

/// A required member that reads as `whenMissing` when its key is missing or null.
template <class Owner, class Member>
struct DefaultedField {
    std::string_view name;
    Member Owner::*member;
    Member whenMissing;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

template <class Owner, class Member>
constexpr DefaultedField<Owner, Member> field(std::string_view name, Member Owner::*member, Member whenMissing) {
    return {name, member, whenMissing};
}

/// Specialise with `static constexpr auto list = std::tuple{field(...), ...}`.
template <class T>
struct Fields;

template <class C>
struct Case {
    std::string_view name;
    using Type = C;
};

/// Specialise for a union U (holding `Case value`) with
/// `static constexpr auto list = std::tuple{Case<U::A>{"a"}, ...}`, in the variant's order.
template <class U>
struct Cases;

template <class T>
concept Record = requires {
    Fields<T>::list;
};
template <class T>
concept Union = requires {
    Cases<T>::list;
};

/// True when T is Template<...>, such as std::optional<double>.
template <class T, template <class...> class Template>
inline constexpr bool isInstance = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool isInstance<Template<Arguments...>, Template> = true;

template <class T>
inline constexpr bool isTextMap = false;
template <class V>
inline constexpr bool isTextMap<std::map<std::string, V>> = true;

template <class T>
JSONValue encodeValue(const T& value);

template <class F>
auto encodeChild(std::string_view key, F&& encode) {
    try {
        return encode();
    } catch (const JSONEncodingError& error) {
        throw error.within(key);
    }
}

template <class T>
void encodeField(JSONValue& object, const T& value, const auto& field) {
    const auto& member = value.*field.member;
    using Member = std::remove_cvref_t<decltype(member)>;
    if constexpr (isInstance<Member, std::optional>) {
        // An absent optional writes no key, never null.
        if (member) object[std::string(field.name)] = encodeChild(field.name, [&] { return encodeValue(*member); });
    } else {
        object[std::string(field.name)] = encodeChild(field.name, [&] { return encodeValue(member); });
    }
}

template <class T>
JSONValue encodeRecord(const T& value) {
    JSONValue object = JSONValue::object();
    std::apply([&](const auto&... fields) { (encodeField(object, value, fields), ...); }, Fields<T>::list);
    return object;
}

template <class U, class C>
void encodeCase(JSONValue& object, const U& value, const Case<C>& entry) {
    if (const C* payload = std::get_if<C>(&value.value)) {
        object[std::string(entry.name)] = encodeChild(entry.name, [&] { return encodeRecord(*payload); });
    }
}

template <class U>
JSONValue encodeUnion(const U& value) {
    JSONValue object = JSONValue::object();
    std::apply([&](const auto&... cases) { (encodeCase(object, value, cases), ...); }, Cases<U>::list);
    return object;
}

template <class T>
JSONValue encodeValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string>) {
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!std::isfinite(value)) throw JSONEncodingError("a number that is infinite or NaN has no JSON form");
        return JSONValue(value);
    } else if constexpr (std::is_same_v<T, SharedBytes>) {
        return JSONValue(Platform::base64Encoded(value.bytes()));
    } else if constexpr (RawValued<T>) {
        return JSONValue(std::string(toString(value)));
    } else if constexpr (isInstance<T, std::vector>) {
        JSONValue array = JSONValue::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                array.push_back(encodeValue(value[i]));
            } catch (const JSONEncodingError& error) {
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
    } else if constexpr (Record<T>) {
        return encodeRecord(value);
    } else {
        static_assert(Union<T>, "a type without a JSON form");
        return encodeUnion(value);
    }
}

std::string kindName(const JSONValue& json);

[[noreturn]] void throwTypeMismatch(std::string_view expected, const JSONValue& json);

/// Null where a value is required (a required key, a list element, a case payload).
void requireValue(const JSONValue& json);

template <class T>
T decodeValue(const JSONValue& json);

template <class F>
auto decodeChild(std::string_view key, F&& decode) {
    try {
        return decode();
    } catch (const JSONDecodingError& error) {
        throw error.within(key);
    }
}

template <class T>
void decodeField(const JSONValue& object, T& value, const auto& field) {
    auto& member = value.*field.member;
    using Member = std::remove_cvref_t<decltype(member)>;
    const auto found = object.find(field.name);
    const bool missing = found == object.end() || found->is_null();
    if constexpr (isInstance<Member, std::optional>) {
        if (missing) return;
        member = decodeChild(field.name, [&] { return decodeValue<typename Member::value_type>(*found); });
    } else if constexpr (requires { field.whenMissing; }) {
        member = missing ? field.whenMissing : decodeChild(field.name, [&] { return decodeValue<Member>(*found); });
    } else {
        if (found == object.end()) {
            throw JSONDecodingError(Kind::keyNotFound,
                                    "No value associated with key \"" + std::string(field.name) + "\".");
        }
        member = decodeChild(field.name, [&] { return decodeValue<Member>(*found); });
    }
}

template <class T>
T decodeRecord(const JSONValue& json) {
    requireValue(json);
    if (!json.is_object()) throwTypeMismatch("an object", json);
    T value{};
    std::apply([&](const auto&... fields) { (decodeField(json, value, fields), ...); }, Fields<T>::list);
    return value;
}

template <class U, class C>
void decodeCase(const JSONValue& json, const Case<C>& entry, std::optional<U>& decoded) {
    const auto found = json.find(entry.name);
    if (found != json.end()) decoded = U(decodeChild(entry.name, [&] { return decodeRecord<C>(*found); }));
}

template <class U>
U decodeUnion(const JSONValue& json) {
    if (!json.is_object()) throwTypeMismatch("an object", json);
    // Keys that name no case are ignored and not counted; the count is settled
    // before any payload is read.
    std::size_t caseKeys = 0;
    std::apply([&](const auto&... cases) { ((caseKeys += json.contains(cases.name) ? 1 : 0), ...); }, Cases<U>::list);
    if (caseKeys != 1) throw JSONDecodingError(Kind::typeMismatch, std::string(invalidCaseCountDescription));
    std::optional<U> decoded;
    std::apply([&](const auto&... cases) { (decodeCase(json, cases, decoded), ...); }, Cases<U>::list);
    return std::move(*decoded);
}

std::int64_t decodeInteger(const JSONValue& json);
double decodeDouble(const JSONValue& json);
std::string decodeString(const JSONValue& json);
SharedBytes decodeBytes(const JSONValue& json);

template <RawValued E>
E decodeRawValue(const JSONValue& json) {
    const std::string text = decodeString(json);
    if (const auto value = fromString<E>(text)) return *value;
    throw JSONDecodingError(Kind::dataCorrupted, "Cannot initialize from invalid raw value \"" + text + "\".");
}

template <class T>
T decodeValue(const JSONValue& json) {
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
    } else if constexpr (RawValued<T>) {
        return decodeRawValue<T>(json);
    } else if constexpr (isInstance<T, std::vector>) {
        if (!json.is_array()) throwTypeMismatch("an array", json);
        T list;
        list.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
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
            map.emplace(key,
                        decodeChild(key, [&item = element] { return decodeValue<typename T::mapped_type>(item); }));
        }
        return map;
    } else if constexpr (Record<T>) {
        return decodeRecord<T>(json);
    } else {
        static_assert(Union<T>, "a type without a JSON form");
        return decodeUnion<T>(json);
    }
}

}  // namespace Orvessa::PresentationModel::Coding
