#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::optional<Chart> PPTXReader::chart(const Node&, const Relationships&, std::string_view) const {
    return std::nullopt;
}

}  // namespace SlidePPTX
