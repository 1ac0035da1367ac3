#pragma once
// The texts of a slide's nodes prepared ahead of their drawing, by the drawing thread while
// it would otherwise wait for a picture a worker is still decoding: a slide's fonts and
// shaping then overlap the decode instead of following it. A text is prepared for the
// rectangle its node draws it in, so drawing it from here gives the very same pixels.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <Orvessa/PresentationModel/LayoutNode.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

namespace Orvessa::PresentationRendering {

class TextsAhead {
public:
    /// For the nodes drawn in this order; they must outlive this.
    explicit TextsAhead(std::span<const PresentationModel::LayoutNode> nodes);

    /// Prepares the text of the first node at `from` or after it whose text is not yet
    /// prepared; false when no such node is left.
    bool prepareNext(std::size_t from);
    /// The text prepared for the node at `index`, taken out; none when it was not prepared.
    std::optional<PreparedText> take(std::size_t index);

private:
    std::span<const PresentationModel::LayoutNode> nodes_;
    std::vector<std::optional<PreparedText>> prepared_;
    std::size_t next_ = 0;  // no node before it is left to prepare
};

}  // namespace Orvessa::PresentationRendering
