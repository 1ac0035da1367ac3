#pragma once
// Applies a render's text layout policy to a slide's nodes before anything is
// drawn: the first step of every render. The stored slide never changes; nodes
// are replaced in place, never added, removed or reordered.
//
// - preserveLayout: the nodes as stored, no notice.
// - fitTextToLayout: every text (table cells included) that does not fit its
//   box in text units is scaled down: font sizes and point spacings by the
//   largest factor a fixed bisection finds, down to 1 %. Text that does not fit
//   even at 1 % keeps its size and is reported; the drawing clips it.
// - fitLayoutToText: table rows grow first (TableLayout); then every other text
//   box grows to the size its text needs, never shrinking, re-placed about its
//   centre when it has a text frame and grown right and down when it has not.
//
// A text fits an available area (w, h) when ceil(height) + 1 <= h and
// width <= w; anything not a number never fits. Boxes whose text cannot be
// measured (no text, an unusable text scale, no room inside the insets, an
// empty prepared text) pass through silently.
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>

namespace Orvessa::PresentationRendering {

struct ResolvedNodes {
    /// The slide's nodes in order and number, each possibly replaced.
    std::vector<PresentationModel::LayoutNode> nodes;
    /// In the order they arose; each carries the node's (or the table's) source element.
    std::vector<RenderNotice> notices;
};

struct FittedText {
    PresentationModel::LayoutText text;
    std::vector<RenderNotice> notices;
};

namespace TextLayout {

ResolvedNodes resolve(const PresentationModel::LayoutSlide& slide, TextLayoutPolicy policy);

/// Fits one text into a box of `size` in text units by scaling it down; `id`
/// goes into the notices. A box without room inside its insets, or a text that
/// already fits, gives the text back unchanged with no notice.
FittedText shrink(const PresentationModel::LayoutText& text, PresentationModel::LayoutSize size, const std::string& id);

/// The text with every run's and end run's font size, the paragraph spacings
/// and every spacing value given in points multiplied by `factor`; percentages,
/// insets, indents and everything else as they were.
PresentationModel::LayoutText scaled(const PresentationModel::LayoutText& text, double factor);

}  // namespace TextLayout

/// A copy of `node` with a new size, transform and text, every other member
/// kept. Path content is rescaled to the new size when the size changes and the
/// old one was positive on both sides.
PresentationModel::LayoutNode replacing(const PresentationModel::LayoutNode& node, PresentationModel::LayoutSize size,
                                        const PresentationModel::LayoutTransform& transform,
                                        PresentationModel::LayoutText text);

}  // namespace Orvessa::PresentationRendering
