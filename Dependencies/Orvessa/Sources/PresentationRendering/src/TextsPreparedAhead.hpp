#pragma once
// The texts of a slide's nodes prepared before the nodes are drawn, while the drawing
// thread would otherwise wait for a worker still decoding a picture: preparing a text
// (finding its fonts, shaping it) needs no canvas, and on a slide over a photograph it
// takes about as long as the photograph's decode has left to run.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <Orvessa/PresentationModel/LayoutNode.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

namespace Orvessa::PresentationRendering {

class TextsPreparedAhead {
public:
    explicit TextsPreparedAhead(std::span<const PresentationModel::LayoutNode> nodes);

    /// Prepares, in order, the texts of the nodes from `index` on that no call has come to
    /// yet, for as long as `waiting()` holds: a node passed without waiting is drawn with
    /// its text prepared then, as without this.
    template <class Waiting>
    void prepareWhile(std::size_t index, Waiting waiting) {
        for (next_ = std::max(next_, index); next_ < nodes_.size() && waiting(); ++next_) prepare(next_);
    }

    /// The text of node `index` as drawing it prepares it; null when it was not prepared ahead.
    const PreparedText* prepared(std::size_t index) const;
    /// Lets go of node `index`'s text once the node is drawn.
    void release(std::size_t index);

private:
    void prepare(std::size_t index);

    std::span<const PresentationModel::LayoutNode> nodes_;
    std::vector<std::optional<PreparedText>> texts_;  // by node
    std::size_t next_ = 0;                            // the first node not looked at yet
};

}  // namespace Orvessa::PresentationRendering
