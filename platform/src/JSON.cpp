#include "Platform/JSON.hpp"

#include <cmath>
#include <limits>

namespace Platform::JSON {
namespace {

[[noreturn]] void typeMismatch(const char* expected, const Value& value) {
    throw DecodingError(std::string("expected ") + expected + ", found " + value.type_name());
}

}  // namespace

Value parse(std::string_view text) {
    try {
        return Value::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Syntax faults and numbers no double can hold (out_of_range) alike.
        throw DecodingError(std::string("malformed JSON: ") + error.what());
    }
}

const Value& member(const Value& object, std::string_view name) {
    if (!object.is_object()) {
        throw DecodingError("expected an object with member \"" + std::string(name) + "\", found " +
                            object.type_name());
    }
    const auto found = object.find(name);
    if (found == object.end()) throw DecodingError("missing member \"" + std::string(name) + "\"");
    return *found;
}

const Value* optionalMember(const Value& object, std::string_view name) {
    if (!object.is_object()) {
        throw DecodingError("expected an object with member \"" + std::string(name) + "\", found " +
                            object.type_name());
    }
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

std::string decodeString(const Value& value) {
    if (!value.is_string()) typeMismatch("a string", value);
    return value.get<std::string>();
}

bool decodeBool(const Value& value) {
    if (!value.is_boolean()) typeMismatch("a boolean", value);
    return value.get<bool>();
}

std::int64_t decodeInt(const Value& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw DecodingError("integer " + value.dump() + " is out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (!value.is_number_integer()) typeMismatch("an integer", value);
    return value.get<std::int64_t>();
}

std::uint8_t decodeUInt8(const Value& value) {
    const std::int64_t integer = decodeInt(value);
    if (integer < 0 || integer > 255) throw DecodingError("integer " + value.dump() + " is out of range 0...255");
    return static_cast<std::uint8_t>(integer);
}

double decodeDouble(const Value& value) {
    if (!value.is_number()) typeMismatch("a number", value);
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw DecodingError("expected a finite number");
    return number;
}

Value encodeDouble(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a non-finite number cannot be written as JSON");
    return Value(value);
}

Value encodeCase(std::string_view caseName, Value payloads) {
    Value object = Value::object();
    object[std::string(caseName)] = std::move(payloads);
    return object;
}

std::pair<std::string, const Value*> decodeCase(const Value& object, std::span<const std::string_view> caseNames) {
    if (!object.is_object()) typeMismatch("an object", object);
    std::pair<std::string, const Value*> found{std::string(), nullptr};
    std::size_t count = 0;
    for (const std::string_view name : caseNames) {
        const auto entry = object.find(name);
        if (entry == object.end()) continue;
        ++count;
        found = {std::string(name), &*entry};
    }
    if (count != 1) throw DecodingError(std::string(invalidCaseCountMessage));
    return found;
}

}  // namespace Platform::JSON
