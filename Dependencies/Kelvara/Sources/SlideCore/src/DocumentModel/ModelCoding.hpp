/*
 * Converts the document model's shared shapes to JSON and back, refusing bad input with
 * DecodingError instead of guessing a value. The map templates pass each value on to encodeJSON or
 * decodeJSON for its own type, so any codable type can be a map's value. The member variants look
 * the map up in an enclosing object first.
 */
#pragma once
// JSON helpers the document model's values share: maps keyed by text as JSON
// objects, byte buffers as Base64 text, and millisecond counts that must fit
// an unsigned 32-bit integer.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <Platform/Base64.hpp>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

// Starts from an explicit JSON object, so an empty map is written as {} and passes the object
// check in decodeTextMap.
template <class Value>
JSONValue encodeTextMap(const std::map<CanonicalText, Value>& map) {
    JSONValue object = JSONValue::object();
    for (const auto& [key, value] : map) object[key.str()] = encodeJSON(value);
    return object;
}

template <class Value>
std::map<CanonicalText, Value> decodeTextMap(const JSONValue& json) {
    if (!json.is_object()) throw DecodingError(std::string("expected an object, found ") + json.type_name());
    std::map<CanonicalText, Value> map;
    // Should two keys compare equal once wrapped as CanonicalText, the one visited later replaces
    // the earlier.
    for (const auto& [key, value] : json.items()) map.insert_or_assign(CanonicalText(key), decodeJSON<Value>(value));
    return map;
}

template <class Value>
std::map<CanonicalText, Value> decodeTextMapMember(const JSONValue& object, std::string_view name) {
    return decodeTextMap<Value>(Platform::JSON::member(object, name));
}

template <class Value>
std::optional<std::map<CanonicalText, Value>> decodeOptionalTextMapMember(const JSONValue& object,
                                                                          std::string_view name) {
    // Only a member that is not found gives nullopt; one that is found but is no object still
    // throws.
    if (const JSONValue* member = Platform::JSON::optionalMember(object, name)) return decodeTextMap<Value>(*member);
    return std::nullopt;
}

// An absent map adds no member, while an empty one is written as {}, which keeps the two apart.
template <class Value>
void encodeOptionalTextMapMember(JSONValue& object, std::string_view name,
                                 const std::optional<std::map<CanonicalText, Value>>& map) {
    if (map) object[std::string(name)] = encodeTextMap(*map);
}

// A null buffer and an empty one are both written as an empty string, so the difference between
// them is lost in JSON.
inline JSONValue encodeBytes(const SharedBytes& bytes) {
    return JSONValue(bytes ? Platform::base64Encoded(*bytes) : std::string());
}

inline SharedBytes decodeBytes(const JSONValue& json) {
    auto bytes = Platform::base64Decoded(Platform::JSON::decodeString(json));
    if (!bytes) throw DecodingError("expected bytes as Base64 text");
    return std::make_shared<const Bytes>(std::move(*bytes));
}

/// Equal when both hold the same bytes; a null buffer holds none.
inline bool sameBytes(const SharedBytes& a, const SharedBytes& b) {
    if (a == b) return true;
    const std::size_t sizeA = a ? a->size() : 0;
    const std::size_t sizeB = b ? b->size() : 0;
    // The zero test comes before the dereference because equal sizes of 0 may mean a null pointer:
    // null against an empty buffer is true without touching either.
    return sizeA == sizeB && (sizeA == 0 || *a == *b);
}

/// A whole number from 0 through 4294967295.
inline std::uint32_t decodeMilliseconds(const JSONValue& json) {
    const std::int64_t value = Platform::JSON::decodeInt(json);
    // Checked while still 64 bits wide; the cast below would turn 4294967296 into 0.
    if (value < 0 || value > 0xFFFFFFFF) {
        throw DecodingError("expected milliseconds from 0 through 4294967295, found " + std::to_string(value));
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace SlideCore
