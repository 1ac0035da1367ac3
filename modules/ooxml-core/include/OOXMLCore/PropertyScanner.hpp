#pragma once

#include <OOXMLCore/ByteRange.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// One direct child of the root of a flat property part.
struct PropertyElementSite {
    std::string element;  // qualified name, for example dc:title
    std::string localName;
    ByteRange elementRange;  // "<" of the start tag to after the end tag's ">"
    ByteRange contentRange;  // between the tags; empty at the tag's end when self-closing
    bool isSelfClosing = false;

    friend bool operator==(const PropertyElementSite&, const PropertyElementSite&) = default;
};

// Where new children of the root go: just before the root's end tag.
struct RootInsertion {
    std::int64_t offset = 0;
    std::string rootStartTag;  // the root's start tag, "<" through ">"

    friend bool operator==(const RootInsertion&, const RootInsertion&) = default;
};

namespace PropertyScanner {

// Direct children of the root in document order; a child closed by an end tag
// of another name is left out.
std::vector<PropertyElementSite> topLevelElements(std::span<const std::uint8_t> bytes, std::string_view partPath);

// No value when the root is an empty-element tag or is never closed.
std::optional<RootInsertion> rootInsertion(std::span<const std::uint8_t> bytes, std::string_view partPath);

// Whether the start tag declares the namespace prefix (an empty prefix always counts).
bool declaresPrefix(std::string_view prefix, std::string_view startTag);

// The text as element content bytes: "&", "<" and ">" escaped. Throws
// malformedXML (with an empty part) for invalid UTF-8 or a character XML forbids.
std::vector<std::uint8_t> escapeText(std::string_view text);

}  // namespace PropertyScanner
}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::PropertyElementSite> {
    std::size_t operator()(const OOXMLCore::PropertyElementSite& site) const noexcept {
        return Platform::hashValues(site.element, site.localName, site.elementRange, site.contentRange,
                                    site.isSelfClosing);
    }
};

template <>
struct std::hash<OOXMLCore::RootInsertion> {
    std::size_t operator()(const OOXMLCore::RootInsertion& insertion) const noexcept {
        return Platform::hashValues(insertion.offset, insertion.rootStartTag);
    }
};
