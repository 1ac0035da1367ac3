/*
 * Escapes text for XML after checking it in full, so refused text yields an exception and no
 * partial output.
 */
#include "XMLText.hpp"

#include <OOXMLCore/OOXMLError.hpp>

#include <Platform/Text.hpp>
#include <Platform/UTF8.hpp>

#include <cstdio>

namespace OOXMLCore::XMLText {

namespace {

[[noreturn]] void refuse(char32_t scalar) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(scalar));
    throw OOXMLError::malformedXML({}, std::string("character not allowed in XML: ") + code);
}

}  // namespace

std::vector<std::uint8_t> escape(std::string_view text, EscapeContext context) {
    if (const std::optional<std::size_t> fault = Platform::firstNonXMLChar(text)) {
        // The check reports only an offset. Decoding there tells broken UTF-8 from a well-formed
        // character that XML forbids, and only the latter has a code to name in the message.
        const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(text, *fault);
        if (!decoded.valid) throw OOXMLError::malformedXML({}, "text is not valid UTF-8");
        refuse(decoded.scalar);
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    Platform::appendEscapedXML(out, text, {context, Platform::XMLEscapeExtent::needed});
    return out;
}

}  // namespace OOXMLCore::XMLText
