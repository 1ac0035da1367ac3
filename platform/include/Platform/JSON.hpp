#pragma once
// Helpers for the JSON encoded forms: records with required and optional
// members, tagged variants as objects with exactly one case key, and maps with
// non-text keys as arrays alternating key and value. Each helper works on
// either value type: Value, whose objects keep their keys sorted, or
// OrderedValue, whose objects keep the order keys were inserted in. A helper
// takes its value type from its JSON argument, and is Value where none
// decides (a braced payload, parse, encodeDouble).
#include <concepts>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Platform::JSON {

using Value = nlohmann::json;
using OrderedValue = nlohmann::ordered_json;

template <class J>
concept ValueType = std::same_as<J, Value> || std::same_as<J, OrderedValue>;

/// JSON that does not have the expected encoded form. `path` says where, as
/// member names and list indices from the value read ("nodes[2].size.width";
/// empty for the value itself); the message names it after the description.
class DecodingError : public std::runtime_error {
public:
    enum class Kind {
        dataCorrupted,  // not JSON, a number the member cannot hold, an unknown text, bad Base64
        keyNotFound,    // a required member is missing
        valueNotFound,  // a required value is null
        typeMismatch,   // a value of the wrong JSON kind, or a variant without exactly one case member
    };

    explicit DecodingError(std::string description) : DecodingError(Kind::dataCorrupted, std::move(description)) {}
    DecodingError(Kind kind, std::string description, std::string path = {});

    Kind kind() const { return kind_; }
    /// The reader's sentence, without the path.
    const std::string& description() const { return description_; }
    const std::string& path() const { return path_; }

    /// The same error seen from the value holding this one under `key` or at `index`.
    DecodingError within(std::string_view key) const;
    DecodingError within(std::size_t index) const;

private:
    Kind kind_;
    std::string description_;
    std::string path_;
};

/// `component` (a member name, or an index as "[2]") prepended to a path.
std::string joinedPath(std::string_view component, const std::string& path);
/// A description followed by " (at <path>)" when the path is not empty.
std::string withPath(const std::string& description, const std::string& path);

inline constexpr std::string_view invalidCaseCountMessage = "Invalid number of keys found, expected one.";

/// Parses JSON text; malformed text throws DecodingError.
template <ValueType J = Value>
J parse(std::string_view text);

/// A required member of an object.
template <ValueType J>
const J& member(const J& object, std::string_view name);
/// An optional member: nullptr when missing or null.
template <ValueType J>
const J* optionalMember(const J& object, std::string_view name);

template <ValueType J>
std::string decodeString(const J& value);
template <ValueType J>
bool decodeBool(const J& value);
template <ValueType J>
std::int64_t decodeInt(const J& value);  // JSON integers only
template <ValueType J>
std::uint8_t decodeUInt8(const J& value);  // 0 ... 255
template <ValueType J>
double decodeDouble(const J& value);  // any finite JSON number
/// Refuses NaN and infinity (JSON would turn them into null).
template <ValueType J = Value>
J encodeDouble(double value);

/// {"<caseName>": payloads}; payloads default to an empty object.
template <ValueType J = Value>
J encodeCase(std::string_view caseName, J payloads = J::object());

/// The one member of `object` whose name is among `caseNames`, as (name, payload).
/// None or several of them: DecodingError(invalidCaseCountMessage).
template <ValueType J>
std::pair<std::string, const J*> decodeCase(const J& object, std::span<const std::string_view> caseNames);

/// A map with non-text keys: [key0, value0, key1, value1, ...].
/// The array has the value type that encodeKey returns.
template <class Map, class EncodeKey, class EncodeValue>
auto encodePairs(const Map& map, EncodeKey encodeKey, EncodeValue encodeValue) {
    using J = std::remove_cvref_t<decltype(encodeKey(map.begin()->first))>;
    J array = J::array();
    for (const auto& [key, value] : map) {
        array.push_back(encodeKey(key));
        array.push_back(encodeValue(value));
    }
    return array;
}

template <class Map, ValueType J, class DecodeKey, class DecodeValue>
Map decodePairs(const J& array, DecodeKey decodeKey, DecodeValue decodeValue) {
    if (!array.is_array()) throw DecodingError("expected an array of alternating keys and values");
    if (array.size() % 2 != 0) throw DecodingError("expected an even number of elements in a keyed array");
    Map map;
    for (std::size_t i = 0; i < array.size(); i += 2) {
        map.insert_or_assign(decodeKey(array[i]), decodeValue(array[i + 1]));
    }
    return map;
}

}  // namespace Platform::JSON
