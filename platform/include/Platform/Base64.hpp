#pragma once
// Base64 in the standard alphabet of RFC 4648: "=" fills the last group, no
// line breaks. Decoding is strict: any other character, a missing or misplaced
// "=", or a length that is not a multiple of four does not decode.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

std::string base64Encoded(std::span<const std::uint8_t> bytes);

/// The bytes the text spells; no value when the text is not strict Base64.
std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text);

}  // namespace Platform
