/*
 * Edits loaded markup trees in place so that children stand where the schema's sequence wants
 * them: placeChild puts in a single child, sortChildren reorders the ones already there. Both
 * judge position by names seen through drawingChild, which returns null for text and for elements
 * of other namespaces, so such content never anchors an insertion or takes a rank from `order`.
 */
#include "TreeEditing.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <variant>

#include <SlideCore/NS.hpp>

namespace SlidePPTX {

using namespace SlideCore;

namespace {

const MarkupNode* drawingChild(const MarkupNode::Content& content) {
    const auto* child = std::get_if<MarkupNode::Pointer>(&content);
    if (!child || !NS::isPresentationOrDrawing((*child)->namespaceURI())) return nullptr;
    return child->get();
}

}  // namespace

void placeChild(MarkupNode& parent, std::string_view localName, MarkupNode::Pointer node,
                const std::vector<std::string_view>& preceding) {
    if (parent.child(localName)) {
        parent.replace(localName, std::move(node));
        return;
    }
    auto position = parent.content.begin();
    for (auto it = parent.content.begin(); it != parent.content.end(); ++it) {
        const MarkupNode* child = drawingChild(*it);
        if (child && std::find(preceding.begin(), preceding.end(), child->name()) != preceding.end()) {
            // The scan runs on past a match, so the last predecessor wins: with nvSpPr, spPr,
            // extLst and beforeTextBody the node lands at index 2, ahead of extLst.
            position = it + 1;
        }
    }
    parent.content.insert(position, std::move(node));
}

void sortChildren(MarkupNode& parent, const std::vector<std::string_view>& order) {
    const auto rank = [&](const MarkupNode::Content& content) {
        const MarkupNode* child = drawingChild(content);
        if (!child) return order.size();
        // An unlisted name also yields order.size(), so it ties with text and foreign elements and
        // the stable sort leaves them in sequence.
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), child->name()) - order.begin());
    };
    std::stable_sort(parent.content.begin(), parent.content.end(),
                     [&](const auto& left, const auto& right) { return rank(left) < rank(right); });
}

bool writableFill(const std::optional<Fill>& fill) {
    return !fill || std::holds_alternative<Fill::None>(fill->payload) ||
           std::holds_alternative<Fill::Solid>(fill->payload);
}

MarkupNode::Pointer parseGenerated(std::string_view xml, std::string_view part) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
    return MarkupNode::parse(std::span(bytes, xml.size()), part, PackageLimits{});
}

}  // namespace SlidePPTX
