#pragma once
// What the inheritance step found for the slide being laid out, which its
// projections read: the slide's identity, theme and colours, and the settings
// the typed model leaves out, by element identifier.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/PPTXInheritance.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/ThemePart.hpp>

#include "ColorContext.hpp"

namespace Orvessa::PresentationLayout {

struct SlideContext {
    std::string slideID;
    std::int64_t slideNumber = 1;
    std::optional<SlideCore::ThemePart> theme;
    ColorContext colors;
    std::map<std::string, PresentationModel::LayoutTextOverflow> textOverflows;
    std::map<std::string, std::vector<SlideCore::GeometryGuide>> presetAdjustments;
    std::map<std::string, InheritedLineFormatting> lineFormatting;
    /// Package path of the element's SVG picture.
    std::map<std::string, std::string> svgImagePaths;
};

}  // namespace Orvessa::PresentationLayout
