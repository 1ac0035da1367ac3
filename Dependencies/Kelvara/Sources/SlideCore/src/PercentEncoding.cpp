/*
 * Percent-encodes paths byte by byte, keeping "/" as a separator, and leaves decoding to the
 * platform library.
 */
#include <SlideCore/PercentEncoding.hpp>

#include <Platform/PartPaths.hpp>

namespace SlideCore::PercentEncoding {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> decoded(std::string_view text) {
    return Platform::PartPaths::percentDecoded(text);
}

std::string encodedPath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : path) {
        // Where char is signed, a byte above 0x7F would otherwise give a negative index into
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            result += c;
        } else {
            // Byte 0xE3 gives digits[14] and digits[3], so "%E3". An input "%" becomes "%25", so
            // encoding twice changes the text again.
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0x0F];
        }
    }
    return result;
}

}  // namespace SlideCore::PercentEncoding
