#pragma once
// Diagrams named by a graphic frame: their parts, data texts and the shapes
// of the saved drawing, read by the shape-tree reader.
#include <cstddef>
#include <optional>
#include <string_view>

#include <SlideCore/Diagram.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// Diagrams nested in the saved drawings of diagrams, at most.
inline constexpr std::size_t maxDiagramNesting = 8;

/// The diagram of an a:graphicData; absent when it holds none.
std::optional<SlideCore::Diagram> readDiagram(const ReaderCore& reader, const Node& graphicData,
                                              const Relationships& rels, std::string_view part);

}  // namespace SlidePPTX
