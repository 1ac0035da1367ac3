#pragma once
// Charts named by a graphic frame: their groups, axes and series as written.
#include <optional>
#include <string_view>

#include <SlideCore/Chart.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// The chart of an a:graphicData; absent when it holds none.
std::optional<SlideCore::Chart> readChart(const ReaderCore& reader, const Node& graphicData, const Relationships& rels,
                                          std::string_view part);

}  // namespace SlidePPTX
