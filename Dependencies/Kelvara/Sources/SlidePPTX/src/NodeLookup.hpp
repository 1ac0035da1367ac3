#pragma once
// Small lookups in a part's tree that the slide, layout, master and shape-tree
// readers share.
#include <optional>
#include <string_view>
#include <utility>

#include <SlideCore/Color.hpp>
#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

/// The first PresentationML or DrawingML child with this local name; none for no node.
inline SlideCore::MarkupNode::Pointer childOf(const SlideCore::MarkupNode::Pointer& node, std::string_view name) {
    return node ? node->child(name) : nullptr;
}

/// Whether the element is the PresentationML element of this local name (either class).
inline bool isPresentationElement(const SlideCore::MarkupNode& node, std::string_view name) {
    return node.isP() && node.name() == name;
}

/// The element's attributes as a colour map (such as "bg1" to "lt1"); none for no node.
inline std::optional<SlideCore::ColorMap> attributeMap(const SlideCore::MarkupNode::Pointer& node) {
    if (!node) return std::nullopt;
    SlideCore::ColorMap map;
    for (const auto& [key, value] : node->attributes) map.emplace(key, value);
    return map;
}

/// The colour-map override of a slide or layout root: the attributes of
/// p:clrMapOvr/a:overrideClrMapping, and whether p:clrMapOvr keeps the
/// master's mapping (absent without p:clrMapOvr).
inline std::pair<std::optional<SlideCore::ColorMap>, std::optional<bool>> colorMapOverride(
    const SlideCore::MarkupNode& root) {
    const SlideCore::MarkupNode::Pointer override = root.child("clrMapOvr");
    if (!override) return {};
    return {attributeMap(override->child("overrideClrMapping")), override->child("masterClrMapping") != nullptr};
}

}  // namespace SlidePPTX
