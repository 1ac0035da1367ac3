#pragma once
// UTF-8 decoding and encoding without ICU, for byte-level readers and for
// checks on single code points. Invalid input is never an error here: each
// maximal ill-formed subpart (overlong forms, surrogates and values above
// U+10FFFF included) decodes as one U+FFFD, as Unicode recommends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::UTF8 {

struct Decoded {
    char32_t scalar;      // U+FFFD when invalid
    std::uint8_t length;  // bytes consumed, at least 1
    bool valid;
};

/// Decodes the sequence at p; p < end.
Decoded decodeScalar(const unsigned char* p, const unsigned char* end) noexcept;

/// Decodes the sequence that starts at byte `offset` of `text`; offset < size.
inline Decoded decodeScalar(std::string_view text, std::size_t offset) noexcept {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    return decodeScalar(begin + offset, begin + text.size());
}

/// True when every sequence is well-formed.
bool isValid(std::string_view bytes) noexcept;

/// Appends the UTF-8 form of a Unicode scalar value.
void appendScalar(std::string& out, char32_t scalar);

/// Appends bytes with every maximal ill-formed subpart replaced by U+FFFD.
void appendReplacingInvalid(std::string& out, std::string_view bytes);

}  // namespace Platform::UTF8
