#pragma once
// Percent-encoding of part names in relationship targets and content types.
#include <optional>
#include <string>
#include <string_view>

namespace SlideCore::PercentEncoding {

/// "%XX" sequences turned back into bytes. Nothing when a "%" is not followed
/// by two hexadecimal digits or the result is not valid UTF-8.
std::optional<std::string> decoded(std::string_view text);

/// Every byte except ASCII letters, digits, "-", ".", "_", "~" and "/" as "%XX"
/// with upper-case digits.
std::string encodedPath(std::string_view path);

}  // namespace SlideCore::PercentEncoding
