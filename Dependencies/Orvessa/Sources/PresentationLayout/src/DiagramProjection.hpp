#pragma once
// A diagram drawn from the shape tree its presentation stored for it, placed
// in the frame of the element that holds it.
#include <SlideCore/Diagram.hpp>
#include <SlideCore/Element.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// Appends the stored shapes of `diagram`, placed by `transform` (the host
/// element's own, `size` its size); false, after a notice, when there are none
/// to draw and the caller must draw the element another way.
bool appendStoredDiagram(BuildContext& context, const SlideCore::Diagram& diagram, const SlideCore::Element& element,
                         const PM::LayoutTransform& transform, PM::LayoutSize size,
                         PM::LayoutTextReflection reflection);

}  // namespace Orvessa::PresentationLayout
