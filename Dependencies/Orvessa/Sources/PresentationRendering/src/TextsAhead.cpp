#include "TextsAhead.hpp"

#include <algorithm>
#include <utility>

#include "TextBoxGeometry.hpp"

namespace Orvessa::PresentationRendering {

TextsAhead::TextsAhead(std::span<const PresentationModel::LayoutNode> nodes) : nodes_(nodes), prepared_(nodes.size()) {}

bool TextsAhead::prepareNext(std::size_t from) {
    for (next_ = std::max(next_, from); next_ < nodes_.size(); ++next_) {
        const PresentationModel::LayoutNode& node = nodes_[next_];
        if (!node.text) continue;
        prepared_[next_] = prepareText(*node.text, textRect(node).width, node.sourceElementID);
        ++next_;
        return true;
    }
    return false;
}

std::optional<PreparedText> TextsAhead::take(std::size_t index) {
    if (index >= prepared_.size()) return std::nullopt;
    return std::exchange(prepared_[index], std::nullopt);
}

}  // namespace Orvessa::PresentationRendering
