#pragma once
// The namespace URIs the engine compares element and attribute names with.
// PresentationML and DrawingML come in both conformance classes (transitional
// and Strict); the tree's queries accept either.
#include <string_view>

namespace SlideCore::NS {

inline constexpr std::string_view types = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view rels = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view strictR = "http://purl.oclc.org/ooxml/officeDocument/relationships";
inline constexpr std::string_view p = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr std::string_view strictP = "http://purl.oclc.org/ooxml/presentationml/main";
inline constexpr std::string_view a = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view strictA = "http://purl.oclc.org/ooxml/drawingml/main";
inline constexpr std::string_view dc = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view core = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";

/// The XML namespace, bound to the prefix "xml" in every document.
inline constexpr std::string_view xml = "http://www.w3.org/XML/1998/namespace";

/// PresentationML or DrawingML, transitional or Strict.
constexpr bool isPresentationOrDrawing(std::string_view uri) {
    return uri == p || uri == strictP || uri == a || uri == strictA;
}

}  // namespace SlideCore::NS
