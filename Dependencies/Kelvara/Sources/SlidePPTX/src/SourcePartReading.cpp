#include <SlidePPTX/PPTXReader.hpp>

#include <SlideCore/SlideError.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

Relationships PPTXReader::relationships(std::string_view from) const {
    return package.relationships(from);
}

SlideLayoutPart PPTXReader::layout(std::string_view path) const {
    throw SlideError::missingPart(std::string(path));
}

SlideMasterPart PPTXReader::master(std::string_view path) const {
    throw SlideError::missingPart(std::string(path));
}

}  // namespace SlidePPTX
