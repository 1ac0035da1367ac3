#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::vector<ThemePart> PPTXReader::themes() const {
    return {};
}

}  // namespace SlidePPTX
