#include <SlidePPTX/PPTXReader.hpp>

// Placeholder until this group of readers lands: nothing is read.

namespace SlidePPTX {

using namespace SlideCore;

TextBody PPTXReader::text(const Node&, const Relationships&, std::string_view) const {
    return TextBody();
}

TextStyle PPTXReader::textStyle(const Node&, std::string_view) const {
    return TextStyle();
}

ParagraphStyle PPTXReader::paragraphStyle(const Node&, std::string_view) const {
    return ParagraphStyle();
}

std::optional<TextSpacing> PPTXReader::spacing(const Node&, std::string_view) const {
    return std::nullopt;
}

std::optional<TextListStyle> PPTXReader::listStyle(const Node&, std::string_view) const {
    return std::nullopt;
}

}  // namespace SlidePPTX
