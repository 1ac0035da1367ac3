#pragma once
// A DrawingML colour as written: the base and its ordered transforms.
#include <optional>
#include <string_view>

#include <SlideCore/Color.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// The first readable colour element of `container`; absent when it has none.
std::optional<SlideCore::Color> readColor(const ReaderCore& reader, const Node& container, std::string_view part);

}  // namespace SlidePPTX
