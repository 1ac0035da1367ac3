#include "Orvessa/PresentationModel/LayoutColor.hpp"

#include <cstdint>
#include <optional>

namespace Orvessa::PresentationModel {
namespace {

std::optional<unsigned> hexDigit(char character) {
    if (character >= '0' && character <= '9') return unsigned(character - '0');
    if (character >= 'a' && character <= 'f') return unsigned(character - 'a' + 10);
    if (character >= 'A' && character <= 'F') return unsigned(character - 'A' + 10);
    return std::nullopt;
}

// The standard unsigned parse in base 16: an optional sign, at least one
// digit, nothing else, no overflow; "-" is accepted only before zero. Any
// failure reads as 0, so every text that begins with "-" gives 0 either way.
std::uint32_t hexValue(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (text.front() == '-') return 0;
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (const char character : text) {
        const auto digit = hexDigit(character);
        if (!digit) return 0;
        value = value * 16 + *digit;
        if (value > 0xFFFFFFFFu) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

double component(std::uint32_t value, int shift) {
    return static_cast<double>((value >> shift) & 0xFFu) / 255.0;
}

}  // namespace

LayoutColor LayoutColor::fromHex(std::string_view hex, double alpha) {
    const std::uint32_t value = hexValue(hex);
    return {component(value, 16), component(value, 8), component(value, 0), alpha};
}

}  // namespace Orvessa::PresentationModel
