#pragma once
// The shape geometry an element inherits along its chain: its preset or
// custom geometry and the adjustments of its preset.
#include <optional>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Element.hpp>

#include "InheritanceChain.hpp"

namespace Orvessa::PresentationLayout {

/// Gives the element the geometry of the nearest member stating one unless
/// it has its own (a layout or master custom geometry comes from that
/// member's typed read), and returns the adjustments of the nearest preset
/// when that preset is the element's: never merged across members. None when
/// no member's preset is the element's geometry.
std::optional<std::vector<SlideCore::GeometryGuide>> inheritGeometry(SlideCore::Element& element,
                                                                     const InheritanceChain& chain);

}  // namespace Orvessa::PresentationLayout
