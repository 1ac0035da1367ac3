#pragma once
// SVG paint and opacity values: none, currentColor, hexadecimal and rgb()
// colours and the named colours the reader knows. References (gradients,
// patterns) and unknown words paint nothing and leave a notice.
#include <optional>
#include <string_view>

#include <Orvessa/PresentationModel/LayoutColor.hpp>

#include "SVGText.hpp"

namespace Orvessa::PresentationSVG::SVGPaint {

/// The colour a paint value gives, or none for no paint. `current` is what
/// currentColor means. Throws SVGImageError for a malformed colour.
std::optional<PresentationModel::LayoutColor> paint(std::string_view text,
                                                    const std::optional<PresentationModel::LayoutColor>& current,
                                                    SVGNotices& notices);

/// A number or a percentage, clamped to [0, 1]. Throws SVGImageError.
double scalarOpacity(std::string_view text);

}  // namespace Orvessa::PresentationSVG::SVGPaint
