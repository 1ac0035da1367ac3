/*
 * Parses and writes JSON text, decodes the scalar values and instantiates the typed coders.
 * Reading goes from parseJSON to decodeJSON, and writing from encodeJSON to writeJSON. Exceptions
 * of the JSON library are turned into the model's own error types where text is parsed or written.
 */
#include "Orvessa/PresentationModel/LayoutJSON.hpp"

#include <limits>

#include "Coding.hpp"
#include "ModelFields.hpp"

namespace Orvessa::PresentationModel {
namespace {

using Platform::JSON::joinedPath;
using Platform::JSON::withPath;

std::string indexComponent(std::size_t index) {
    return "[" + std::to_string(index) + "]";
}

}  // namespace

// The base message already includes the path, so the bare description is kept beside it. within
// builds a new error from that description, which keeps the path from appearing twice in the text.
JSONEncodingError::JSONEncodingError(std::string description, std::string path)
    : std::runtime_error(withPath(description, path)), description_(std::move(description)), path_(std::move(path)) {}

JSONEncodingError JSONEncodingError::within(std::string_view key) const {
    return JSONEncodingError(description_, joinedPath(key, path_));
}

JSONEncodingError JSONEncodingError::within(std::size_t index) const {
    return JSONEncodingError(description_, joinedPath(indexComponent(index), path_));
}

JSONValue parseJSON(std::string_view text) {
    // The callback sees every container as it opens, so hostile nesting stops
    // before it is built (and before any recursive walk of it).
    const auto boundNesting = [](int depth, JSONValue::parse_event_t event, JSONValue&) {
        // The outermost container opens at depth 0, so maxJSONNesting levels pass and the next one
        // is refused.
        if ((event == JSONValue::parse_event_t::object_start || event == JSONValue::parse_event_t::array_start) &&
            depth >= maxJSONNesting) {
            throw JSONDecodingError(JSONDecodingError::Kind::dataCorrupted,
                                    "The JSON text nests deeper than " + std::to_string(maxJSONNesting) + " levels.");
        }
        // True keeps the value; false would make the parser discard it.
        return true;
    };
    try {
        return JSONValue::parse(text.begin(), text.end(), boundNesting);
    } catch (const JSONValue::exception& error) {
        throw JSONDecodingError(JSONDecodingError::Kind::dataCorrupted,
                                std::string("The given data was not valid JSON: ") + error.what());
    }
}

// A model string can hold arbitrary bytes, and UTF-8 is checked only as the text is written. The
// error therefore names no field, because the path is no longer known here.
std::string writeJSON(const JSONValue& json) {
    try {
        return json.dump();
    } catch (const JSONValue::type_error& error) {
        throw JSONEncodingError(std::string("A text is not valid UTF-8: ") + error.what());
    }
}

namespace Coding {

std::string kindName(const JSONValue& json) {
    // Floats must be tested first, since is_number is true of them as well.
    if (json.is_number_float()) return "a floating-point number";
    if (json.is_number()) return "an integer";
    return std::string("a ") + json.type_name();
}

void throwTypeMismatch(std::string_view expected, const JSONValue& json) {
    throw JSONDecodingError(Kind::typeMismatch,
                            "Expected " + std::string(expected) + " but found " + kindName(json) + " instead.");
}

void requireValue(const JSONValue& json) {
    if (json.is_null()) throw JSONDecodingError(Kind::valueNotFound, "Expected a value but found null instead.");
}

std::int64_t decodeInteger(const JSONValue& json) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true of those
    // too. Thus -5 returns here and 5 goes through the range check below.
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(value);
        }
    }
    // What arrives here is an unsigned value above the signed maximum or a floating-point number,
    // so 2.0 and 1e3 are refused as integers.
    if (json.is_number()) {
        throw JSONDecodingError(Kind::dataCorrupted,
                                "Parsed JSON number <" + json.dump() + "> does not fit in a 64-bit integer.");
    }
    throwTypeMismatch("an integer", json);
}

// Integers are accepted and converted, so 3 reads as 3.0; beyond 2^53 the result can be rounded.
double decodeDouble(const JSONValue& json) {
    if (!json.is_number()) throwTypeMismatch("a number", json);
    return json.get<double>();
}

std::string decodeString(const JSONValue& json) {
    if (!json.is_string()) throwTypeMismatch("a string", json);
    return json.get<std::string>();
}

SharedBytes decodeBytes(const JSONValue& json) {
    auto bytes = Platform::base64Decoded(decodeString(json));
    if (!bytes) throw JSONDecodingError(Kind::dataCorrupted, "Encountered Data is not valid Base64.");
    return SharedBytes(std::move(*bytes));
}

}  // namespace Coding

template <LayoutModelValue Value>
JSONValue encodeJSON(const Value& value) {
    return Coding::encodeValue(value);
}

template <LayoutModelValue Value>
Value decodeJSON(const JSONValue& json) {
    return Coding::decodeValue<Value>(json);
}

// The two templates are defined only in this source file, so a type has to be in
// ORVESSA_LAYOUT_MODEL_TYPES for other sources to link against its coders.
#define ORVESSA_INSTANTIATE_CODING(T)                 \
    template JSONValue encodeJSON<T>(const T& value); \
    template T decodeJSON<T>(const JSONValue& json);
ORVESSA_LAYOUT_MODEL_TYPES(ORVESSA_INSTANTIATE_CODING)
#undef ORVESSA_INSTANTIATE_CODING

}  // namespace Orvessa::PresentationModel
