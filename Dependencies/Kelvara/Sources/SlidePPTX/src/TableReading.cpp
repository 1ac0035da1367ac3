#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

Table PPTXReader::table(const Node&, const Relationships&, std::string_view) const {
    return Table();
}

}  // namespace SlidePPTX
