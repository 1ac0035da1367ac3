/*
 * Parses into 64 bits before narrowing, so 4294967296 is seen as too large and gives nothing
 * instead of wrapping to 0.
 */
#include "UnsignedDecimal.hpp"

#include <algorithm>
#include <limits>

#include <Platform/Numbers.hpp>

namespace SlidePPTX {

std::optional<std::uint32_t> unsignedDecimal32(std::string_view text, bool negativeZero) {
    if (negativeZero && text.starts_with('-')) {
        const std::string_view digits = text.substr(1);
        // all_of is true for an empty range, so without the emptiness test a lone "-" would read
        // as 0.
        const bool zeros =
            !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
        return zeros ? std::optional<std::uint32_t>(0) : std::nullopt;
    }
    const std::optional<std::uint64_t> value = Platform::parseUInt64(text);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

}  // namespace SlidePPTX
