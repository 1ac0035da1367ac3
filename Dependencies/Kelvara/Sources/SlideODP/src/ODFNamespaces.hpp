#pragma once
// The namespace URIs of OpenDocument that the ODP reader compares names with,
// the attribute keys the element tree stores namespaced attributes under (the
// URI, "|" and the local name), element name tests, and the package parts read.
#include <string>
#include <string_view>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/NS.hpp>

namespace SlideODP::ODFNS {

inline constexpr std::string_view office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr std::string_view style = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline constexpr std::string_view fo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
inline constexpr std::string_view draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
inline constexpr std::string_view presentation = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0";
inline constexpr std::string_view svg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
inline constexpr std::string_view text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr std::string_view table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr std::string_view manifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
inline constexpr std::string_view xlink = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view dc = SlideCore::NS::dc;
inline constexpr std::string_view xml = SlideCore::NS::xml;

/// The key a namespaced attribute is stored under.
inline std::string key(std::string_view ns, std::string_view localName) {
    std::string result(ns);
    result += '|';
    result += localName;
    return result;
}

/// Whether the element has this namespace and local name.
inline bool is(const SlideCore::MarkupNode& node, std::string_view ns, std::string_view localName) {
    return node.namespaceURI() == ns && node.name() == localName;
}

/// A text:p or text:h.
inline bool isParagraph(const SlideCore::MarkupNode& node) {
    return is(node, text, "p") || is(node, text, "h");
}

}  // namespace SlideODP::ODFNS

namespace SlideODP {

inline const std::string contentPart = "content.xml";
inline const std::string stylesPart = "styles.xml";

}  // namespace SlideODP
