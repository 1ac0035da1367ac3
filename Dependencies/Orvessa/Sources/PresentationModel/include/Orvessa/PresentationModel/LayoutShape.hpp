#pragma once
// The preset shapes the renderer draws by name, each filling the node's box;
// `line` runs from the box's top-left corner to its bottom-right corner.
#include <Orvessa/PresentationModel/RawValue.hpp>

namespace Orvessa::PresentationModel {

enum class LayoutShape { rectangle, roundedRectangle, ellipse, triangle, diamond, chevron, rightArrow, line };

template <>
struct RawValues<LayoutShape> {
    static constexpr std::array<std::string_view, 8> texts{"rectangle", "roundedRectangle", "ellipse",    "triangle",
                                                           "diamond",   "chevron",          "rightArrow", "line"};
};

}  // namespace Orvessa::PresentationModel
