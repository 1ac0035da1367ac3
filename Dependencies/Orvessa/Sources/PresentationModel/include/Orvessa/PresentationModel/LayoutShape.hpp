#pragma once
// The preset shapes the renderer draws by name, each filling the node's box;
// `line` runs from the box's top-left corner to its bottom-right corner.
#include <array>
#include <string_view>
#include <utility>

#include <Platform/Enumeration.hpp>

namespace Orvessa::PresentationModel {

enum class LayoutShape { rectangle, roundedRectangle, ellipse, triangle, diamond, chevron, rightArrow, line };

constexpr std::array<std::pair<LayoutShape, std::string_view>, 8> enumerationCases(LayoutShape) {
    return {{{LayoutShape::rectangle, "rectangle"},
             {LayoutShape::roundedRectangle, "roundedRectangle"},
             {LayoutShape::ellipse, "ellipse"},
             {LayoutShape::triangle, "triangle"},
             {LayoutShape::diamond, "diamond"},
             {LayoutShape::chevron, "chevron"},
             {LayoutShape::rightArrow, "rightArrow"},
             {LayoutShape::line, "line"}}};
}

}  // namespace Orvessa::PresentationModel
