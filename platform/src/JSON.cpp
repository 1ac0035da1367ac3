/*
 * Reads and writes JSON values strictly on top of nlohmann::json, for both the plain and the
 * ordered value type. Parsing yields a value, the member lookups step into it, and the decoders
 * turn a leaf into a C++ type without converting between JSON kinds. Bad input raises a
 * DecodingError, which callers can wrap with a key or an index on its way outwards, so that it
 * ends up naming the full path.
 */
#include "Platform/JSON.hpp"

#include <cmath>
#include <limits>

namespace Platform::JSON {
namespace {

template <ValueType J>
[[noreturn]] void typeMismatch(const char* expected, const J& value) {
    throw DecodingError(DecodingError::Kind::typeMismatch,
                        std::string("expected ") + expected + ", found " + value.type_name());
}

}  // namespace

// Puts an outer component before the path gathered so far. An error at "name" wrapped with index 2
// gives "[2].name", and wrapping that with "items" gives "items[2].name": no dot goes before a
// bracket.
std::string joinedPath(std::string_view component, const std::string& path) {
    if (path.empty()) return std::string(component);
    if (path.front() == '[') return std::string(component) + path;
    return std::string(component) + "." + path;
}

std::string withPath(const std::string& description, const std::string& path) {
    return path.empty() ? description : description + " (at " + path + ")";
}

// The base is built first, while description and path are still intact; only then are they moved.
// The description is stored without the path, so wrapping again composes the message afresh
// instead of stacking "(at ...)" parts.
DecodingError::DecodingError(Kind kind, std::string description, std::string path)
    : std::runtime_error(withPath(description, path)),
      kind_(kind),
      description_(std::move(description)),
      path_(std::move(path)) {}

DecodingError DecodingError::within(std::string_view key) const {
    return DecodingError(kind_, description_, joinedPath(key, path_));
}

DecodingError DecodingError::within(std::size_t index) const {
    return DecodingError(kind_, description_, joinedPath("[" + std::to_string(index) + "]", path_));
}

template <ValueType J>
J parse(std::string_view text) {
    try {
        return J::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax faults and numbers no double can hold (out_of_range) alike.
        throw DecodingError(std::string("malformed JSON: ") + error.what());
    }
}

// The reference points into object and is valid only as long as that is. A member holding null
// counts as present here.
template <ValueType J>
const J& member(const J& object, std::string_view name) {
    if (!object.is_object()) {
        throw DecodingError("expected an object with member \"" + std::string(name) + "\", found " +
                            object.type_name());
    }
    const auto found = object.find(name);
    if (found == object.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound, "missing member \"" + std::string(name) + "\"");
    }
    return *found;
}

template <ValueType J>
const J* optionalMember(const J& object, std::string_view name) {
    if (!object.is_object()) {
        throw DecodingError("expected an object with member \"" + std::string(name) + "\", found " +
                            object.type_name());
    }
    const auto found = object.find(name);
    // Absent and null look the same to the caller, but an object of the wrong kind still throws.
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

template <ValueType J>
std::string decodeString(const J& value) {
    if (!value.is_string()) typeMismatch("a string", value);
    return value.template get<std::string>();
}

template <ValueType J>
bool decodeBool(const J& value) {
    if (!value.is_boolean()) typeMismatch("a boolean", value);
    return value.template get<bool>();
}

template <ValueType J>
std::int64_t decodeInt(const J& value) {
    // nlohmann stores non-negative parsed integers as unsigned, so they need their own check:
    // 9223372036854775808 is one above the int64 maximum and is refused rather than wrapped to a
    // negative.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.template get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw DecodingError("integer " + value.dump() + " is out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    // A number written with a fraction or exponent, such as 1.0, is a float to nlohmann and is
    // refused, even when its value is whole.
    if (!value.is_number_integer()) typeMismatch("an integer", value);
    return value.template get<std::int64_t>();
}

template <ValueType J>
std::uint8_t decodeUInt8(const J& value) {
    const std::int64_t integer = decodeInt(value);
    // Checked before narrowing, as the cast would turn 256 into 0.
    if (integer < 0 || integer > 255) throw DecodingError("integer " + value.dump() + " is out of range 0...255");
    return static_cast<std::uint8_t>(integer);
}

template <ValueType J>
double decodeDouble(const J& value) {
    if (!value.is_number()) typeMismatch("a number", value);
    const double number = value.template get<double>();
    if (!std::isfinite(number)) throw DecodingError("expected a finite number");
    return number;
}

template <ValueType J>
J encodeDouble(double value) {
    // nlohmann would write NaN or infinity as null, silently losing the number, so it is stopped
    // here.
    if (!std::isfinite(value)) throw std::invalid_argument("a non-finite number cannot be written as JSON");
    return J(value);
}

template <ValueType J>
J encodeCase(std::string_view caseName, J payloads) {
    J object = J::object();
    object[std::string(caseName)] = std::move(payloads);
    return object;
}

// Reads what encodeCase writes: an object whose member name says which case it is. Exactly one of
// caseNames must be present; none or two throw, while members with other names are ignored. The
// returned pointer refers into object, so object must outlive it.
template <ValueType J>
std::pair<std::string, const J*> decodeCase(const J& object, std::span<const std::string_view> caseNames) {
    if (!object.is_object()) typeMismatch("an object", object);
    std::pair<std::string, const J*> found{std::string(), nullptr};
    std::size_t count = 0;
    for (const std::string_view name : caseNames) {
        const auto entry = object.find(name);
        if (entry == object.end()) continue;
        ++count;
        found = {std::string(name), &*entry};
    }
    if (count != 1) throw DecodingError(DecodingError::Kind::typeMismatch, std::string(invalidCaseCountMessage));
    return found;
}

// Both value types, once each.
#define PLATFORM_JSON_INSTANTIATE(J)                                 \
    template J parse<J>(std::string_view);                           \
    template const J& member<J>(const J&, std::string_view);         \
    template const J* optionalMember<J>(const J&, std::string_view); \
    template std::string decodeString<J>(const J&);                  \
    template bool decodeBool<J>(const J&);                           \
    template std::int64_t decodeInt<J>(const J&);                    \
    template std::uint8_t decodeUInt8<J>(const J&);                  \
    template double decodeDouble<J>(const J&);                       \
    template J encodeDouble<J>(double);                              \
    template J encodeCase<J>(std::string_view, J);                   \
    template std::pair<std::string, const J*> decodeCase<J>(const J&, std::span<const std::string_view>);
// The template bodies live in this source file, so other files link against these instantiations.
// A new template here needs its own line in the macro.
PLATFORM_JSON_INSTANTIATE(Value)
PLATFORM_JSON_INSTANTIATE(OrderedValue)
#undef PLATFORM_JSON_INSTANTIATE

}  // namespace Platform::JSON
