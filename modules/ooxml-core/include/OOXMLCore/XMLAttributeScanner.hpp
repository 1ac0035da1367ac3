#pragma once

#include <OOXMLCore/ByteRange.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// Where one attribute's value lies in a part.
struct XMLAttributeSite {
    std::string element;    // qualified name of the carrying element
    std::string attribute;  // qualified name as written
    std::string value;      // character references decoded
    ByteRange valueRange;   // the raw value strictly between the quotes
    std::uint8_t quote = '"';

    friend bool operator==(const XMLAttributeSite&, const XMLAttributeSite&) = default;
};

namespace XMLAttributeScanner {

// The selected attributes of the given elements (every element when elements is
// empty; no site at all when attributes is empty), in document order.
std::vector<XMLAttributeSite> scan(std::span<const std::uint8_t> bytes, const NameSet& elements,
                                   const NameSet& attributes, std::string_view partPath);

// The text as raw attribute value bytes for the quote byte that will delimit it:
// "&", "<", that quote, TAB, LF and CR are written as references. Throws
// malformedXML (with an empty part) for invalid UTF-8 or a character XML forbids.
std::vector<std::uint8_t> escape(std::string_view text, std::uint8_t quote);

}  // namespace XMLAttributeScanner
}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::XMLAttributeSite> {
    std::size_t operator()(const OOXMLCore::XMLAttributeSite& site) const noexcept {
        return Platform::hashValues(site.element, site.attribute, site.value, site.valueRange, site.quote);
    }
};
