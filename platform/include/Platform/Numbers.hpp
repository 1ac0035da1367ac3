#pragma once
// Strict number parsing in the C locale: the whole text must be the number,
// with no leading or trailing white space. Non-finite results never parse.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

std::optional<double> parseDouble(std::string_view text);

/// Decimal integers with an optional leading '+' or '-'; overflow does not parse.
std::optional<std::int64_t> parseInt64(std::string_view text);

/// Decimal digits only (an optional leading '+'); overflow does not parse.
std::optional<std::uint64_t> parseUInt64(std::string_view text);

}  // namespace Platform
