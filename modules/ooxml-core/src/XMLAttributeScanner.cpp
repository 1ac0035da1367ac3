#include <OOXMLCore/XMLAttributeScanner.hpp>

#include "XMLText.hpp"

namespace OOXMLCore::XMLAttributeScanner {

std::vector<XMLAttributeSite> scan(std::span<const std::uint8_t> bytes, const NameSet& elements,
                                   const NameSet& attributes, std::string_view partPath) {
    std::vector<XMLAttributeSite> sites;
    XMLTokenizer::walk(bytes, partPath, attributes, elements, [&](const XMLTokenizer::Event& event) {
        const auto* start = std::get_if<XMLTokenizer::StartTag>(&event);
        if (!start) return;
        for (const XMLTokenizer::Attribute& attribute : start->attributes)
            sites.push_back({std::string(start->name), std::string(attribute.name), std::string(attribute.value),
                             attribute.valueRange, attribute.quote});
    });
    return sites;
}

std::vector<std::uint8_t> escape(std::string_view text, std::uint8_t quote) {
    using XMLText::EscapeContext;
    const EscapeContext context = quote == '"'    ? EscapeContext::attributeInDoubleQuotes
                                  : quote == '\'' ? EscapeContext::attributeInApostrophes
                                                  : EscapeContext::attributeInOtherQuotes;
    return XMLText::escape(text, context);
}

}  // namespace OOXMLCore::XMLAttributeScanner
