#pragma once
// Child lookups that accept DrawingML only (either conformance class), for the
// places where a PresentationML element of the same name must not count.
// MarkupNode::child and named accept both languages.
#include <string_view>
#include <vector>

#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

/// The first DrawingML child with this local name; null when there is none.
inline SlideCore::MarkupNode::Pointer drawingMLChild(const SlideCore::MarkupNode& node, std::string_view localName) {
    for (const auto& child : node.children()) {
        if (child->isA() && child->name() == localName) return child;
    }
    return nullptr;
}

/// Every DrawingML child with this local name, in document order.
inline std::vector<SlideCore::MarkupNode::Pointer> drawingMLChildren(const SlideCore::MarkupNode& node,
                                                                     std::string_view localName) {
    std::vector<SlideCore::MarkupNode::Pointer> found;
    for (const auto& child : node.children()) {
        if (child->isA() && child->name() == localName) found.push_back(child);
    }
    return found;
}

}  // namespace SlidePPTX
