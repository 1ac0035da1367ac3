#pragma once
// Strict number parsing in the C locale: the whole text must be the number,
// with no leading or trailing white space.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

/// The forms a number may take. Every grammar reads the whole text in the C
/// locale and takes no leading or trailing white space, nor an embedded NUL.
enum class NumberGrammar {
    /// [+-] digits [. digits] [(e|E) [+-] digits], with at least one digit before the exponent.
    plainDecimal,
    /// Everything the C library's strtod reads besides: hexadecimal forms ("0x1.8p1"),
    /// "inf", "infinity" and "nan" (also "nan(...)"), in any case.
    cLibrary,
};

/// The whole text as a number of the grammar, infinities and NaN included (an
/// overflow reads as an infinity); none when the text is not such a number.
std::optional<double> parseNumber(std::string_view text, NumberGrammar grammar);

/// parseNumber when the result is finite: non-finite results never parse.
std::optional<double> parseDouble(std::string_view text, NumberGrammar grammar = NumberGrammar::plainDecimal);

/// Decimal integers with an optional leading '+' or '-'; overflow does not parse.
std::optional<std::int64_t> parseInt64(std::string_view text);

/// Decimal digits only (an optional leading '+'); overflow does not parse.
std::optional<std::uint64_t> parseUInt64(std::string_view text);

}  // namespace Platform
