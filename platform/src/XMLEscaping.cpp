#include "Platform/XMLEscaping.hpp"

namespace Platform {
namespace {

template <class Bytes>
void appendEscaped(Bytes& out, std::string_view text, XMLEscaping escaping) {
    for (const char c : text) {
        const std::string_view replacement = xmlReplacement(static_cast<unsigned char>(c), escaping);
        if (replacement.empty())
            out.push_back(static_cast<typename Bytes::value_type>(c));
        else
            out.insert(out.end(), replacement.begin(), replacement.end());
    }
}

}  // namespace

std::string_view xmlReplacement(unsigned char byte, XMLEscaping escaping) noexcept {
    const XMLEscapeContext context = escaping.context;
    const bool isAttribute = context != XMLEscapeContext::text;
    const bool always = escaping.extent == XMLEscapeExtent::withQuotesAndReturns;
    switch (byte) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return !isAttribute || always ? "&gt;" : std::string_view{};
        case '"':
            return context == XMLEscapeContext::attributeInDoubleQuotes || always ? "&quot;" : std::string_view{};
        case '\'':
            return context == XMLEscapeContext::attributeInApostrophes ? "&apos;" : std::string_view{};
        case '\t':
            return isAttribute ? "&#9;" : std::string_view{};
        case '\n':
            return isAttribute ? "&#10;" : std::string_view{};
        case '\r':
            return isAttribute || always ? "&#13;" : std::string_view{};
        default:
            return {};
    }
}

void appendEscapedXML(std::string& out, std::string_view text, XMLEscaping escaping) {
    appendEscaped(out, text, escaping);
}

void appendEscapedXML(std::vector<std::uint8_t>& out, std::string_view text, XMLEscaping escaping) {
    appendEscaped(out, text, escaping);
}

std::string escapedXML(std::string_view text, XMLEscaping escaping) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, escaping);
    return out;
}

}  // namespace Platform
