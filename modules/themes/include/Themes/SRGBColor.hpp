#pragma once
// A direct 24-bit sRGB color, and the one reading and writing of its
// six-digit hexadecimal text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Themes {

struct SRGBColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    /// Reads "4472C4" or "#4472c4". Also accepts what an unsigned base-16
    /// reading accepts: a leading "+" ("+12345"), and "-" before five zeros.
    static std::optional<SRGBColor> fromHex(std::string_view text);

    /// Six upper-case digits, red first, no "#".
    std::string hexString() const;

    bool operator==(const SRGBColor&) const = default;
};

}  // namespace Themes

template <>
struct std::hash<Themes::SRGBColor> {
    std::size_t operator()(const Themes::SRGBColor& color) const noexcept {
        return (std::size_t{color.red} << 16) | (std::size_t{color.green} << 8) | color.blue;
    }
};
