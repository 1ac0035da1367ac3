#pragma once
// Text bodies: paragraphs, runs, breaks and fields with their properties.
#include <string_view>

#include <SlideCore/TextBody.hpp>
#include <SlidePPTX/ReaderCore.hpp>

namespace SlidePPTX {

/// A p:txBody or a:txBody; empty for no node.
SlideCore::TextBody readTextBody(const ReaderCore& reader, const Node& body, const Relationships& rels,
                                 std::string_view part);

}  // namespace SlidePPTX
