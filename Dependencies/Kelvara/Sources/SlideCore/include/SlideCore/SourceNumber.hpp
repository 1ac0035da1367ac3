#pragma once
// Numbers as a source document writes them, read the way the C library's
// strtod reads them in the C locale (decimal and hexadecimal forms), with the
// model's rules on top: not empty, no leading white space, the whole text
// consumed, and a finite result.
#include <optional>
#include <string_view>

namespace SlideCore {

std::optional<double> sourceNumber(std::string_view text);

}  // namespace SlideCore
