#pragma once
// The inheritance chain of one element: its own raw shape, the layout
// placeholder it matched and the master placeholder that one matched, with
// the typed reads of the two placeholders. Each concept (geometry, placement,
// fill, line, text) walks the same chain: a value stated nearer the element
// wins, and what no member states falls to the theme and the presentation's
// defaults, which the concept's own resolver knows.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <SlideCore/Element.hpp>

namespace Orvessa::PresentationLayout {

/// The node at a path of child names below `node` (see InheritanceXML::child), else none.
const InheritanceXML* childPath(const InheritanceXML* node, std::initializer_list<std::string_view> names);

struct InheritanceChain {
    /// The element's own shape; none for an element without a raw node.
    const InheritanceXML* own = nullptr;
    const InheritanceXML* layoutShape = nullptr;
    const InheritanceXML* masterShape = nullptr;
    /// The typed elements the layout and master placeholders were read as.
    const SlideCore::Element* layoutModel = nullptr;
    const SlideCore::Element* masterModel = nullptr;
    /// The shapes present among master placeholder, layout placeholder and own shape, farthest first.
    std::vector<const InheritanceXML*> members{};
    /// The element's identifier, for notices and the maps keyed by element.
    std::string id{};

    /// The chain of these nodes, any of which may be none.
    static InheritanceChain of(const InheritanceXML* own, const InheritanceXML* layoutShape,
                               const InheritanceXML* masterShape, std::string id);

    /// The members, nearest (the element's own shape) first, to walk in a range-for. A pair of
    /// reverse iterators rather than a reversed view, which the fuzz build's clang cannot compile
    /// against this standard library.
    struct NearestFirst {
        std::vector<const InheritanceXML*>::const_reverse_iterator first, last;
        auto begin() const { return first; }
        auto end() const { return last; }
    };
    NearestFirst nearestFirst() const { return {members.rbegin(), members.rend()}; }
    /// The node at `names` below each member that has one, farthest first.
    std::vector<const InheritanceXML*> stated(std::initializer_list<std::string_view> names) const;
    /// The typed element a member of the chain was read as; none for the own shape.
    const SlideCore::Element* modelOf(const InheritanceXML* member) const;
};

}  // namespace Orvessa::PresentationLayout
