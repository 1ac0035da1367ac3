/*
 * Turns text into numbers, giving a value only when the whole text is one number. Floating-point
 * text can first be held to a plain decimal grammar, then goes to strtod under a fixed C locale,
 * so the process's locale cannot change the decimal point. Integers have their sign and first
 * digit checked, then go to from_chars, which also reports overflow.
 */
#include "Platform/Numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Platform {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What strtod skips before a number in the C locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

// Only plain decimal forms: [+-] digits [. digits] [(e|E) [+-] digits], with at
// least one mantissa digit. strtod alone would also take white space, hex,
// "inf" and "nan".
bool isPlainDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t integerStart = at;
    at = skipDigits(text, at);
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "+"
    // fail.
    std::size_t mantissaDigits = at - integerStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        at = skipDigits(text, at);
        mantissaDigits += at - fractionStart;
    }
    if (mantissaDigits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentStart = at;
        at = skipDigits(text, at);
        // An exponent needs a digit of its own: "1e" and "1e+" are refused.
        if (at == exponentStart) return false;
    }
    return at == text.size();
}

locale_t cLocale() {
    // Made once, on first use, and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

template <class Integer>
std::optional<Integer> parseDigits(std::string_view text) {
    Integer value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Out of range counts as failure: 9223372036854775808 is one too many for int64_t.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, NumberGrammar grammar) {
    // strtod would skip a leading blank and still reach the end, so the check below would miss it.
    if (text.empty() || isBlank(text.front())) return std::nullopt;
    if (grammar == NumberGrammar::plainDecimal && !isPlainDecimal(text)) return std::nullopt;
    // strtod stops at an embedded NUL, so such a text is never read whole.
    const std::string terminated(text);
    char* end = nullptr;
    // Overflow is not refused here: "1e999" comes back as infinity, which parseDouble then
    // rejects.
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    if (end != terminated.c_str() + terminated.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDouble(std::string_view text, NumberGrammar grammar) {
    const std::optional<double> value = parseNumber(text, grammar);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    std::size_t firstDigit = 0;
    if (text.starts_with('+')) {
        text.remove_prefix(1);  // from_chars takes '-' but not '+'
    } else if (text.starts_with('-')) {
        firstDigit = 1;
    }
    // Refuses a lone sign, and "+-5", whose '-' is left in front once the '+' is gone.
    if (text.size() <= firstDigit || !isDigit(text[firstDigit])) return std::nullopt;
    return parseDigits<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUInt64(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    // A minus sign is no digit, so even "-0" is refused.
    if (text.empty() || !isDigit(text[0])) return std::nullopt;
    return parseDigits<std::uint64_t>(text);
}

}  // namespace Platform
