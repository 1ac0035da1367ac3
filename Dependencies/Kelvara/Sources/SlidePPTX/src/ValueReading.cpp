#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

std::optional<Color> PPTXReader::color(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<Fill> PPTXReader::fill(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<Stroke> PPTXReader::stroke(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<ImageCrop> PPTXReader::imageCrop(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<double> PPTXReader::finite(const std::optional<std::string>&, std::string_view, std::string_view) const {
    return std::nullopt;
}

}  // namespace SlidePPTX
