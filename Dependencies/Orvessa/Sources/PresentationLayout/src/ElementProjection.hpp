#pragma once
// One element of a slide into nodes: its frame checked and turned into a
// transform, groups recursed into, tables, diagrams and charts handed to their
// own projections, and shapes, custom geometry and pictures given content and
// the fill, stroke, text, shadow and gradient of the neighbouring projections.
#include <SlideCore/Element.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// One element and its children, placed by `parent`, as nodes of the slide.
/// Throws cancellation, LayoutError (a frame or transform that cannot be
/// placed, a table off its grid, the budgets) and the package's read errors.
void appendElement(BuildContext& context, const SlideCore::Element& element, const PM::LayoutTransform& parent,
                   PM::LayoutTextReflection inheritedReflection);

}  // namespace Orvessa::PresentationLayout
