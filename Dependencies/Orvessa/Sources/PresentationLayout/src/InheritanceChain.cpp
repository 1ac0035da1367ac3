/*
 * Builds the list of shapes an element inherits from and looks up nodes and typed models along it.
 * The nodes are borrowed pointers, so the XML must outlive the chain.
 */
#include "InheritanceChain.hpp"

namespace Orvessa::PresentationLayout {

const InheritanceXML* childPath(const InheritanceXML* node, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        // Stops at the first missing step; with no names the result is `node` itself.
        if (!node) return nullptr;
        node = node->child(name);
    }
    return node;
}

InheritanceChain InheritanceChain::of(const InheritanceXML* own, const InheritanceXML* layoutShape,
                                      const InheritanceXML* masterShape, std::string id) {
    // The typed models stay null here, and modelOf returns none until they are set.
    InheritanceChain chain{.own = own, .layoutShape = layoutShape, .masterShape = masterShape, .id = std::move(id)};
    for (const InheritanceXML* member : {masterShape, layoutShape, own}) {
        if (member) chain.members.push_back(member);
    }
    return chain;
}

std::vector<const InheritanceXML*> InheritanceChain::stated(std::initializer_list<std::string_view> names) const {
    std::vector<const InheritanceXML*> found;
    for (const InheritanceXML* member : members) {
        // Members without the node are skipped, so positions in the result need not match those in
        // `members`.
        if (const InheritanceXML* node = childPath(member, names)) found.push_back(node);
    }
    return found;
}

const SlideCore::Element* InheritanceChain::modelOf(const InheritanceXML* member) const {
    // An absent placeholder is null too, so without this test a null member would match it.
    if (member == nullptr) return nullptr;
    if (member == layoutShape) return layoutModel;
    if (member == masterShape) return masterModel;
    return nullptr;
}

}  // namespace Orvessa::PresentationLayout
