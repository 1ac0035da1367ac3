#pragma once
// Fills as the model holds them: none, solid, gradient, pattern or picture.
#include <optional>
#include <string_view>

#include <SlideCore/Fill.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// The fill among the children of a properties element; absent when none is there.
std::optional<SlideCore::Fill> readFill(const ReaderCore& reader, const Node& properties, std::string_view part);

}  // namespace SlidePPTX
