#pragma once
// Effects read without being composed, and the style references of a shape
// or background into the theme.
#include <optional>
#include <string_view>

#include <SlideCore/ElementEffects.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// The effects of a properties element with the effect reference of `style`;
/// absent when there are neither.
std::optional<SlideCore::ElementEffects> readEffects(const ReaderCore& reader, const Node& shapeProperties,
                                                     const Node& style, std::string_view part);
/// An a:effectRef, a:fillRef, a:lnRef or p:bgRef: the index and its colour.
std::optional<SlideCore::StyleReference> readStyleReference(const ReaderCore& reader, const Node& reference,
                                                            std::string_view part);

}  // namespace SlidePPTX
