#pragma once
// Where an element sits, inherited along its chain: its frame, rotation and
// flips from the xfrm elements of its members.
#include <SlideCore/Element.hpp>

#include "InheritanceChain.hpp"

namespace Orvessa::PresentationLayout {

/// Gives the element what it lacks: a frame from the nearest offset and the
/// nearest extent (each may come from another member), and the rotation and
/// flips of the nearest member stating them unless its own xfrm states them.
void inheritPlacement(SlideCore::Element& element, const InheritanceChain& chain);

}  // namespace Orvessa::PresentationLayout
