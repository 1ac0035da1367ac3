#pragma once
// Text written into XML: the characters the place it goes to cannot hold
// literally become references. Other bytes are copied as they are, so a writer
// that must never emit invalid UTF-8 or a character XML 1.0 forbids checks the
// text first (firstNonXMLChar in Text.hpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Where the text goes. In element content '&', '<' and '>' are escaped; in an
/// attribute value '&', '<', the quote that delimits it, and tab, line feed and
/// carriage return, which a reader would otherwise turn into spaces.
enum class XMLEscapeContext { text, attributeInDoubleQuotes, attributeInApostrophes, attributeInOtherQuotes };

/// How much beyond what the context needs is escaped.
enum class XMLEscapeExtent {
    /// Only what the context needs.
    needed,
    /// Also '"', '>' and carriage return wherever they stand, so that a carriage
    /// return in element content survives a reader's line-end normalisation.
    withQuotesAndReturns,
};

struct XMLEscaping {
    XMLEscapeContext context = XMLEscapeContext::text;
    XMLEscapeExtent extent = XMLEscapeExtent::needed;
};

/// The reference that stands for this byte, or empty when the byte is written as it is.
std::string_view xmlReplacement(unsigned char byte, XMLEscaping escaping) noexcept;

void appendEscapedXML(std::string& out, std::string_view text, XMLEscaping escaping);
void appendEscapedXML(std::vector<std::uint8_t>& out, std::string_view text, XMLEscaping escaping);
std::string escapedXML(std::string_view text, XMLEscaping escaping);

}  // namespace Platform
