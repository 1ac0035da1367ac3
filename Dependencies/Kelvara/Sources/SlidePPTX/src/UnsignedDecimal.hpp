#pragma once
// Identifiers and times that packages write as unsigned 32-bit decimal text
// (comment ids, slide creation ids, transition times).
#include <cstdint>
#include <optional>
#include <string_view>

namespace SlidePPTX {

/// Digits only after an optional "+" (and, when `negativeZero`, an optional
/// "-" before a run of zeros), with a value from 0 to 4294967295. Nothing
/// else parses: no spaces, no fraction, no overflow.
std::optional<std::uint32_t> unsignedDecimal32(std::string_view text, bool negativeZero = false);

}  // namespace SlidePPTX
