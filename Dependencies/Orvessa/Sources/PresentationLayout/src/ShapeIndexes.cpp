#include "ShapeIndexes.hpp"

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include <SlideCore/NS.hpp>
#include <SlidePPTX/ShapeIdentifiers.hpp>

namespace Orvessa::PresentationLayout {

namespace {

// The written cNvPr id of a shape-tree member, where the reader takes one.
const std::string* writtenID(const InheritanceXML& shape) {
    if (shape.namespaceURI != SlideCore::NS::p && shape.namespaceURI != SlideCore::NS::strictP) return nullptr;
    const std::string_view container = SlidePPTX::nonVisualContainer(shape.name);
    const InheritanceXML* nonVisual = container.empty() ? nullptr : shape.child(container);
    const InheritanceXML* properties = nonVisual ? nonVisual->child("cNvPr") : nullptr;
    return properties ? properties->attr("id") : nullptr;
}

}  // namespace

const ShapeIndexes::Index& ShapeIndexes::root(const InheritanceXML& root) {
    if (const auto found = roots_.find(&root); found != roots_.end()) return found->second;
    Index& rootIndex = roots_[&root];
    std::set<std::string> used;
    // The indexes of the root and of the groups around the level being identified.
    std::vector<Index*> around{&rootIndex};
    const std::function<void(const std::vector<const InheritanceXML*>&)> identify = [&](const auto& level) {
        for (std::size_t position = 0; position < level.size(); ++position) {
            const InheritanceXML* shape = level[position];
            const std::string* written = writtenID(*shape);
            std::string id = SlidePPTX::shapeIdentifier(written ? std::optional<std::string>(*written) : std::nullopt,
                                                        position, used)
                                 .id;
            for (Index* index : around) index->try_emplace(id, shape);
            identifiers_.insert_or_assign(shape, std::move(id));
            if (shape->name != "grpSp") continue;
            around.push_back(&groups_[shape]);
            identify(shape->members());
            around.pop_back();
        }
    };
    identify(root.shapes());
    return rootIndex;
}

const ShapeIndexes::Index& ShapeIndexes::group(const InheritanceXML& node) const {
    static const Index none;
    const auto found = groups_.find(&node);
    return found == groups_.end() ? none : found->second;
}

const std::string* ShapeIndexes::identifier(const InheritanceXML* shape) const {
    const auto found = shape ? identifiers_.find(shape) : identifiers_.end();
    return found == identifiers_.end() ? nullptr : &found->second;
}

}  // namespace Orvessa::PresentationLayout
