#pragma once
// Helpers for the model values' JSON tests: parse expected JSON from text,
// round-trip a value, and check that decoding fails with a given description.
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <SlideCore/JSONCoding.hpp>

namespace SlideCore::Testing {

/// The member names of a JSON object.
inline std::set<std::string> keys(const JSONValue& object) {
    std::set<std::string> names;
    for (const auto& [name, value] : object.items()) names.insert(name);
    return names;
}

inline JSONValue json(std::string_view text) {
    return Platform::JSON::parse<JSONValue>(text);
}

template <class T>
T roundTrip(const T& value) {
    return decodeJSON<T>(encodeJSON(value));
}

/// The decoding error's description, or "decoded" when decoding succeeded.
template <class T>
std::string decodingFailure(const JSONValue& input) {
    try {
        (void)decodeJSON<T>(input);
        return "decoded";
    } catch (const DecodingError& error) {
        return error.what();
    }
}

inline constexpr std::string_view invalidCaseCount = Platform::JSON::invalidCaseCountMessage;

}  // namespace SlideCore::Testing
