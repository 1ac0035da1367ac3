#pragma once
// Stable identities of values and bytes: 64 lower-case hexadecimal digits of
// SHA-256. A value is fingerprinted through its canonical JSON: compact, keys
// sorted at every depth, non-finite numbers as the strings "+Infinity",
// "-Infinity" and "NaN". Fingerprints are only ever compared with fingerprints
// made by this same program.
#include <cstdint>
#include <span>
#include <string>

#include <SlideCore/JSONCoding.hpp>

namespace SlideCore::Fingerprint {

/// SHA-256 of the bytes, checking cancellation once per 64 KiB.
std::string hash(std::span<const std::uint8_t> bytes);

/// The canonical text of a JSON value. Throws SlideError::invalidModel when a
/// text in it is not valid UTF-8.
std::string canonicalJSON(const JSONValue& json);

/// The JSON form of a value with its non-finite numbers kept, for canonicalJSON to spell.
template <class T>
JSONValue encodeKeepingNonFiniteNumbers(const T& value) {
    const NonFiniteNumbersKept kept;
    return encodeJSON(value);
}

/// The fingerprint of a value with a JSON form, also one holding infinities or NaN.
template <class T>
std::string encode(const T& value) {
    const std::string text = canonicalJSON(encodeKeepingNonFiniteNumbers(value));
    return hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace SlideCore::Fingerprint
