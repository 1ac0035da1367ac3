#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::optional<SlideTransition> PPTXReader::transition(const Node&, std::string_view, const std::string&) const {
    return std::nullopt;
}

std::optional<SlideTiming> PPTXReader::timing(const Node&, std::string_view, const std::string&) const {
    return std::nullopt;
}

std::optional<std::vector<MediaReference>> PPTXReader::media(const Node&, const Relationships&,
                                                             std::string_view) const {
    return std::nullopt;
}

PPTXReader::Comments PPTXReader::comments(const Relationships&, std::string_view, const std::string&) const {
    return {};
}

NativeFeatureDescriptor PPTXReader::nativeFeature(const Node&, const Relationships&, std::string_view) const {
    return NativeFeatureDescriptor();
}

}  // namespace SlidePPTX
