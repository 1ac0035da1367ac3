#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::vector<Element> PPTXReader::elements(const Node&, const Relationships&, std::string_view,
                                          const std::optional<std::string>&, std::set<std::string>&) const {
    return {};
}

}  // namespace SlidePPTX
