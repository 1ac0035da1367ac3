#include "TextsPreparedAhead.hpp"

#include "NodeDrawing.hpp"

namespace Orvessa::PresentationRendering {

TextsPreparedAhead::TextsPreparedAhead(std::span<const PresentationModel::LayoutNode> nodes)
    : nodes_(nodes), texts_(nodes.size()) {}

void TextsPreparedAhead::prepare(std::size_t index) {
    const PresentationModel::LayoutNode& node = nodes_[index];
    if (!node.text) return;
    texts_[index] = prepareText(*node.text, textLayoutWidth(node), node.sourceElementID);
}

const PreparedText* TextsPreparedAhead::prepared(std::size_t index) const {
    return texts_[index] ? &*texts_[index] : nullptr;
}

void TextsPreparedAhead::release(std::size_t index) {
    texts_[index].reset();
}

}  // namespace Orvessa::PresentationRendering
