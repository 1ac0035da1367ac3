#include "XMLText.hpp"

#include <OOXMLCore/OOXMLError.hpp>

#include <Platform/UTF8.hpp>

#include <Platform/Text.hpp>

#include <cstdio>

namespace OOXMLCore::XMLText {

namespace {

[[noreturn]] void refuse(char32_t scalar) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(scalar));
    throw OOXMLError::malformedXML({}, std::string("character not allowed in XML: ") + code);
}

void append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The replacement for one ASCII byte in this context, or empty to copy it.
std::string_view replacementFor(unsigned char byte, EscapeContext context) noexcept {
    const bool isAttribute = context != EscapeContext::text;
    switch (byte) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return isAttribute ? std::string_view{} : "&gt;";
        case '"':
            return context == EscapeContext::attributeInDoubleQuotes ? "&quot;" : std::string_view{};
        case '\'':
            return context == EscapeContext::attributeInApostrophes ? "&apos;" : std::string_view{};
        // A parser normalizes literal white space in attribute values; references keep it.
        case '\t':
            return isAttribute ? "&#9;" : std::string_view{};
        case '\n':
            return isAttribute ? "&#10;" : std::string_view{};
        case '\r':
            return isAttribute ? "&#13;" : std::string_view{};
        default:
            return {};
    }
}

}  // namespace

std::vector<std::uint8_t> escape(std::string_view text, EscapeContext context) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(p, end);
        if (!decoded.valid) throw OOXMLError::malformedXML({}, "text is not valid UTF-8");
        if (!Platform::isXMLChar(decoded.scalar)) refuse(decoded.scalar);
        const std::string_view replacement = decoded.length == 1 ? replacementFor(*p, context) : std::string_view{};
        if (replacement.empty())
            out.insert(out.end(), p, p + decoded.length);
        else
            append(out, replacement);
        p += decoded.length;
    }
    return out;
}

}  // namespace OOXMLCore::XMLText
