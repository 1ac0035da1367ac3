#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::optional<ElementEffects> PPTXReader::effects(const Node&, const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<CustomGeometry> PPTXReader::customGeometry(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<StyleReference> PPTXReader::styleReference(const Node&, std::string_view) const {
    return std::nullopt;
}

}  // namespace SlidePPTX
