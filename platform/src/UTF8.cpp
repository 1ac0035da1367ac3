/*
 * Decodes, validates and writes UTF-8 one code point at a time. decodeScalar holds the rules on
 * well-formed sequences; isValid and appendReplacingInvalid walk their input with it and handle
 * ASCII themselves on faster paths. Both advance by the length it reports, which is at least 1
 * even for an invalid sequence, so the walks always end. No state is kept between calls.
 */
#include "Platform/UTF8.hpp"

#include <cstring>

namespace Platform::UTF8 {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Requires p < end, because the lead byte is read unchecked. On failure, length covers the lead
// and the continuation bytes accepted so far, not the offending byte: E2 82 41 gives length 2, and
// 41 is then decoded on its own.
Decoded decodeScalar(const unsigned char* p, const unsigned char* end) noexcept {
    const unsigned char lead = p[0];
    if (lead < 0x80) return {lead, 1, true};

    int trailing = 0;
    char32_t scalar = 0;
    // The bounds of the first continuation byte exclude overlong forms,
    // surrogates and values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so they fall through to the invalid
    // branch, as do stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        scalar = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        scalar = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        scalar = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {replacementCharacter, 1, false};
    }

    std::uint8_t length = 1;
    for (int i = 0; i < trailing; ++i) {
        if (p + length >= end) return {replacementCharacter, length, false};
        const unsigned char byte = p[length];
        const bool inRange = i == 0 ? (byte >= low && byte <= high) : isContinuation(byte);
        if (!inRange) return {replacementCharacter, length, false};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        scalar = (scalar << 6) | (byte & 0x3F);
        ++length;
    }
    return {scalar, length, true};
}

bool isValid(std::string_view bytes) noexcept {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    while (p < end) {
        // Skip ASCII eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Tests the top bit of all eight bytes at once, so byte order does not matter.
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Decoded decoded = decodeScalar(p, end);
        if (!decoded.valid) return false;
        p += decoded.length;
    }
    return true;
}

// Does not check its argument: the caller must pass a scalar value up to 0x10FFFF that is no
// surrogate. 0xFFFD takes the third branch and becomes EF BF BD.
void appendScalar(std::string& out, char32_t scalar) {
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xC0 | (scalar >> 6));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += static_cast<char>(0xE0 | (scalar >> 12));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (scalar >> 18));
        out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
}

void appendReplacingInvalid(std::string& out, std::string_view bytes) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    while (p < end) {
        // Valid text is copied a run at a time: names and values are mostly ASCII, and a copy
        // per character costs more than checking it.
        const auto* const run = p;
        Decoded decoded{};
        while (p < end) {
            if (*p < 0x80) {
                ++p;
                continue;
            }
            decoded = decodeScalar(p, end);
            if (!decoded.valid) break;
            p += decoded.length;
        }
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end) break;
        appendScalar(out, replacementCharacter);
        // The inner loop stopped short of the end, so decoded is the failed sequence. Skipping its
        // length gives one U+FFFD per sequence: E2 82 41 becomes U+FFFD and "A", while ED A0 80
        // becomes three U+FFFD.
        p += decoded.length;
    }
}

}  // namespace Platform::UTF8
