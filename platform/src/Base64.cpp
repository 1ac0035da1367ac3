/*
 * Converts bytes to padded Base64 text and back, working on 24-bit groups that hold three bytes or
 * four 6-bit digits. The decoding table is built at compile time from the same alphabet the
 * encoder indexes, so the two directions agree. Decoding is strict: whitespace, a missing pad or a
 * foreign character gives no result.
 */
#include "Platform/Base64.hpp"

#include <array>

namespace Platform {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t notInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> makeSextets() {
    std::array<std::uint8_t, 256> sextets{};
    sextets.fill(notInAlphabet);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        sextets[static_cast<unsigned char>(alphabet[i])] = std::uint8_t(i);
    return sextets;
}
constexpr std::array<std::uint8_t, 256> sextets = makeSextets();

}  // namespace

std::string base64Encoded(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(alphabet[(group >> shift) & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero. A single byte 0x4D gives the group 0x4D0000, whose
        // first two digits are 19 and 16, so the text is "TQ==".
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (rest == 2) group |= std::uint32_t(bytes[i + 1]) << 8;
        text.push_back(alphabet[(group >> 18) & 0x3F]);
        text.push_back(alphabet[(group >> 12) & 0x3F]);
        text.push_back(rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so looking at the second last stays in
    // bounds.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        const std::size_t digits = lastGroup ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t sextet = 0;
            if (k < digits) {
                // Only trailing '=' counted as padding skips this lookup; one anywhere else is not
                // in the alphabet and fails the whole text.
                sextet = sextets[static_cast<unsigned char>(text[i + k])];
                if (sextet == notInAlphabet) return std::nullopt;
            }
            group = (group << 6) | sextet;
        }
        bytes.push_back(std::uint8_t(group >> 16));
        // Two digits carry one byte, three carry two: "TQ==" yields just 0x4D.
        if (digits > 2) bytes.push_back(std::uint8_t(group >> 8));
        if (digits > 3) bytes.push_back(std::uint8_t(group));
    }
    return bytes;
}

}  // namespace Platform
