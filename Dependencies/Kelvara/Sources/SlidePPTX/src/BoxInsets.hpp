#pragma once
// The margins of a text box or a table cell: four EMU attributes of one
// element, read only when at least one of them is written; a missing or
// unusable one takes the format's default (0.05 inch at the top and bottom,
// 0.1 inch at the sides).
#include <optional>
#include <string_view>

#include <SlideCore/Insets.hpp>
#include <SlideCore/MarkupNode.hpp>

namespace SlidePPTX {

/// The attribute keys of the four sides.
struct InsetKeys {
    std::string_view top, left, bottom, right;
};

std::optional<SlideCore::Insets> boxInsets(const SlideCore::MarkupNode& element, const InsetKeys& keys);

}  // namespace SlidePPTX
