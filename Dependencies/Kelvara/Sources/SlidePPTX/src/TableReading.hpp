#pragma once
// Tables: grid, rows and cells with their fills, borders and text, counted
// against the read's table budget.
#include <string_view>

#include <SlideCore/Table.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

SlideCore::Table readTable(const ReaderCore& reader, const Node& table, const Relationships& rels,
                           std::string_view part);

}  // namespace SlidePPTX
