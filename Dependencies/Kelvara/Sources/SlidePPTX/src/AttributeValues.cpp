#include "AttributeValues.hpp"

#include <cmath>

namespace SlidePPTX {

bool isNonFiniteNumber(const std::optional<std::string>& text) {
    if (!text) return false;
    const std::optional<double> value = Platform::parseNumber(*text, Platform::NumberGrammar::cLibrary);
    return value && !std::isfinite(*value);
}

}  // namespace SlidePPTX
