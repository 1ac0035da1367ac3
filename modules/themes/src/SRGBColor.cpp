#include <Themes/SRGBColor.hpp>

#include <cstdio>

namespace Themes {

namespace {

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<SRGBColor> SRGBColor::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Six characters; any non-ASCII character fails the digit test below, so
    // counting bytes counts the characters that matter.
    if (text.size() != 6) return std::nullopt;

    // An unsigned reading with an optional sign: "+" is accepted, and "-" only
    // when the value is zero.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        auto digit = hexDigit(c);
        if (!digit) return std::nullopt;
        value = value * 16 + *digit;
    }
    if (negative && value != 0) return std::nullopt;
    return SRGBColor{static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
                     static_cast<std::uint8_t>(value & 0xFF)};
}

std::string SRGBColor::hexString() const {
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned{red}, unsigned{green}, unsigned{blue});
    return text;
}

}  // namespace Themes
