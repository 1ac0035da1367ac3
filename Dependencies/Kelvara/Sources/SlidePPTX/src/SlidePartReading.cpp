#include <SlidePPTX/PPTXReader.hpp>

#include <SlideCore/SlideError.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

Slide PPTXReader::readSlide(const std::string&, std::string_view path) const {
    throw SlideError::missingPart(std::string(path));
}

}  // namespace SlidePPTX
