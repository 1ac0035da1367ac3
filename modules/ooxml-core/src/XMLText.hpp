#pragma once

// Name and escaping rules shared by the scanners and the relationships reader.

#include <cstdint>
#include <string_view>
#include <vector>

namespace OOXMLCore::XMLText {

// The last non-empty piece of a qualified name split at ":"; a name with no
// such piece (empty, or only colons) is its own local name.
std::string_view localName(std::string_view qualifiedName) noexcept;

enum class EscapeContext { attributeInDoubleQuotes, attributeInApostrophes, attributeInOtherQuotes, text };

// UTF-8 escaped for the context. Text holding invalid UTF-8 or a character that
// XML 1.0 forbids is refused with malformedXML, so it never reaches a part.
std::vector<std::uint8_t> escape(std::string_view text, EscapeContext context);

}  // namespace OOXMLCore::XMLText
