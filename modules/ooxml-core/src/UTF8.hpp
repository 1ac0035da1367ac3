#pragma once

// UTF-8 helpers of the XML layer. Invalid input is never an error here: each
// maximal ill-formed subpart becomes one U+FFFD, as Unicode recommends.

#include <cstdint>
#include <string>
#include <string_view>

namespace OOXMLCore::UTF8 {

struct Decoded {
    char32_t scalar;      // U+FFFD when invalid
    std::uint8_t length;  // bytes consumed, at least 1
    bool valid;
};

// Decodes the sequence at p; p < end.
Decoded decodeScalar(const unsigned char* p, const unsigned char* end) noexcept;

bool isValid(std::string_view bytes) noexcept;

void appendScalar(std::string& out, char32_t scalar);

// Appends bytes with every maximal ill-formed subpart replaced by U+FFFD.
void appendReplacingInvalid(std::string& out, std::string_view bytes);

}  // namespace OOXMLCore::UTF8
