#pragma once
// Custom geometry read, not evaluated: guides, paths and their commands.
#include <optional>
#include <string_view>

#include <SlideCore/CustomGeometry.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// An a:custGeom; absent for no node.
std::optional<SlideCore::CustomGeometry> readCustomGeometry(const ReaderCore& reader, const Node& geometry,
                                                            std::string_view part);

}  // namespace SlidePPTX
