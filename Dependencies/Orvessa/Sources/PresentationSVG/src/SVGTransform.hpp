#pragma once
// Reads an SVG transform list (the `transform` attribute) into one layout
// transform: the rightmost function applies to a point first. Failures are
// SVGImageError; the size limit on the entries is the reader's to apply.
#include <string_view>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationSVG::SVGTransform {

/// The identity for an empty text.
PresentationModel::LayoutTransform parse(std::string_view text);

}  // namespace Orvessa::PresentationSVG::SVGTransform
