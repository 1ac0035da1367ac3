#pragma once
// Helpers for the app's JSON encoded form: records with required and optional
// members, tagged variants as objects with exactly one case key, and maps with
// non-text keys as arrays alternating key and value.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace Platform::JSON {

using Value = nlohmann::json;

/// JSON that does not have the expected encoded form.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view invalidCaseCountMessage = "Invalid number of keys found, expected one.";

/// Parses JSON text; malformed text throws DecodingError.
Value parse(std::string_view text);

/// A required member of an object.
const Value& member(const Value& object, std::string_view name);
/// An optional member: nullptr when missing or null.
const Value* optionalMember(const Value& object, std::string_view name);

std::string decodeString(const Value& value);
bool decodeBool(const Value& value);
std::int64_t decodeInt(const Value& value);    // JSON integers only
std::uint8_t decodeUInt8(const Value& value);  // 0 ... 255
double decodeDouble(const Value& value);       // any finite JSON number
/// Refuses NaN and infinity (JSON would turn them into null).
Value encodeDouble(double value);

/// {"<caseName>": payloads}; payloads default to an empty object.
Value encodeCase(std::string_view caseName, Value payloads = Value::object());

/// The one member of `object` whose name is among `caseNames`, as (name, payload).
/// None or several of them: DecodingError(invalidCaseCountMessage).
std::pair<std::string, const Value*> decodeCase(const Value& object, std::span<const std::string_view> caseNames);

/// A map with non-text keys: [key0, value0, key1, value1, ...].
template <class Map, class EncodeKey, class EncodeValue>
Value encodePairs(const Map& map, EncodeKey encodeKey, EncodeValue encodeValue) {
    Value array = Value::array();
    for (const auto& [key, value] : map) {
        array.push_back(encodeKey(key));
        array.push_back(encodeValue(value));
    }
    return array;
}

template <class Map, class DecodeKey, class DecodeValue>
Map decodePairs(const Value& array, DecodeKey decodeKey, DecodeValue decodeValue) {
    if (!array.is_array()) throw DecodingError("expected an array of alternating keys and values");
    if (array.size() % 2 != 0) throw DecodingError("expected an even number of elements in a keyed array");
    Map map;
    for (std::size_t i = 0; i < array.size(); i += 2) {
        map.insert_or_assign(decodeKey(array[i]), decodeValue(array[i + 1]));
    }
    return map;
}

}  // namespace Platform::JSON
