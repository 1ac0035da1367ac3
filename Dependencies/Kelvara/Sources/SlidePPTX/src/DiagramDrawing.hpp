#pragma once
// The shapes of a diagram's saved drawing are written in the drawing's own
// namespace but shaped like a PresentationML shape tree. Moving them into
// PresentationML lets the ordinary shape-tree reader read them.
#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

/// A copy of the tree in which the drawing's shape-tree elements (spTree, sp,
/// grpSp, cxnSp, their non-visual and shape properties, txBody and style) are
/// PresentationML elements with the prefix "p"; every other element and all
/// text is copied as it is. The input is not changed. Throws
/// Platform::CancellationError.
SlideCore::MarkupNode::Pointer normalizedDiagramDrawing(const SlideCore::MarkupNode& node);

}  // namespace SlidePPTX
