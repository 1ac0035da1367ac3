/*
 * Streams the XML of a custom geometry through a handler that keeps only the edge texts of its
 * text rectangle, without building a tree. The root element decides whether anything can match,
 * and the depth counter restricts the match to its direct children. Edges stay as unevaluated
 * text. Parser failures are rethrown as this module's geometry error.
 */
#include "CustomGeometryXML.hpp"

#include <algorithm>

#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>
#include <Platform/XML.hpp>

namespace Orvessa::PresentationLayout {

namespace {

constexpr std::string_view partLabel = "custGeom文字領域";
constexpr std::size_t maxElements = 1'000'000;
constexpr std::size_t maxDepth = 128;

constexpr std::array<std::string_view, 2> drawingMLNamespaces{
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://purl.oclc.org/ooxml/drawingml/main",
};
// Children are matched as in any raw package XML: DrawingML or PresentationML.
constexpr std::array<std::string_view, 4> childNamespaces{
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://purl.oclc.org/ooxml/drawingml/main",
    "http://schemas.openxmlformats.org/presentationml/2006/main",
    "http://purl.oclc.org/ooxml/presentationml/main",
};

bool isOneOf(std::string_view value, const auto& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

GeometryProjectionError invalidXML(const std::string& detail) {
    return GeometryProjectionError("XMLの解析失敗 (" + std::string(partLabel) + "): " + detail);
}

// Holds state for one document, so each parse needs a fresh instance.
class RectFinder : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        // Checked before the depth is raised, so 128 nested elements pass and the 129th throws.
        // The count covers every element, matched or not.
        if (++elements_ > maxElements || depth_ >= maxDepth) {
            throw GeometryProjectionError("研究版の上限を超えました: 継承XMLの深さ・要素数");
        }
        const auto [ns, local] = Platform::splitNamespacedName(name);
        ++depth_;
        if (depth_ == 1) {
            // The first rect wins because later ones find the result already set. A rect nested
            // deeper, for example inside a path, has depth 3 or more and is ignored.
            customGeometry_ = local == "custGeom" && isOneOf(ns, drawingMLNamespaces);
        } else if (depth_ == 2 && customGeometry_ && !rect && local == "rect" && isOneOf(ns, childNamespaces)) {
            CustomGeometryRect found;
            constexpr std::array<std::string_view, 4> edgeNames{"l", "t", "r", "b"};
            // Slots follow the order l, t, r, b, and a missing attribute leaves its slot empty.
            for (std::size_t i = 0; i < edgeNames.size(); ++i) {
                // Unprefixed attributes keep their plain name under namespace processing.
                if (const std::string* value = Platform::findAttribute(attributes, edgeNames[i]))
                    found.edges[i] = *value;
            }
            rect = std::move(found);
        }
    }
    void endElement(const std::string&) override { --depth_; }

    std::optional<CustomGeometryRect> rect;

private:
    std::size_t elements_ = 0;
    std::size_t depth_ = 0;
    bool customGeometry_ = false;
};

}  // namespace

std::optional<CustomGeometryRect> customGeometryRect(std::string_view xml) {
    // A plain text search made before parsing, so these markers are refused wherever they occur,
    // even inside a comment.
    if (xml.find("<!DOCTYPE") != std::string_view::npos || xml.find("<!ENTITY") != std::string_view::npos) {
        throw invalidXML("DTD / ENTITYは禁止です");
    }
    RectFinder finder;
    try {
        // The finder enforces the depth limit with its own message.
        Platform::parseXML(xml, finder, Platform::XMLParseOptions{.processNamespaces = true, .maxDepth = maxDepth + 1});
    } catch (const Platform::XMLParseError& error) {
        throw invalidXML(error.what());
    }
    return finder.rect;
}

}  // namespace Orvessa::PresentationLayout
