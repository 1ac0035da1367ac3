#pragma once
// Numbers written in attributes of package parts, read through the platform's
// strict parser: the whole text in the C locale, no white space, and a finite
// result. "inf", "nan" and values beyond the range of a double never parse, so
// no reader hands the model a value that cannot be laid out or written back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SlidePPTX::AttributeNumbers {

/// The number the text holds; absent for an absent text or one that does not parse.
std::optional<double> number(const std::optional<std::string>& text);

/// A decimal integer with an optional sign; overflow does not parse.
std::optional<std::int64_t> integer(const std::optional<std::string>& text);

/// Whether the C library would read the whole text as an infinite or
/// not-a-number value ("inf", "nan", "1e999"): texts `number` refuses that the
/// readers still report as unusable numbers rather than as missing ones.
bool isNonFiniteNumber(const std::optional<std::string>& text);

}  // namespace SlidePPTX::AttributeNumbers
