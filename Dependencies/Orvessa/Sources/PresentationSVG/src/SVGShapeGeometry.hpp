#pragma once
// The outlines of the seven SVG shapes and the lengths they are given in.
// Lengths take px, pt, pc, in, cm, mm and percentages of a reference; curves
// of circles, ellipses and rounded corners are cubic quarter arcs. Failures
// are SVGImageError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Platform/XML.hpp>

#include "SVGText.hpp"

namespace Orvessa::PresentationSVG::SVGShapeGeometry {

/// A length in user units; none when the text is absent. `reference` is what 100% means.
std::optional<double> length(const std::string* text, double reference);

/// What 100% of `r` and `stroke-width` means: the viewport diagonal divided by √2.
double diagonalReference(const PresentationModel::LayoutSize& viewport);

/// The outline of a shape element, empty for names that are no shape. At most
/// `budget` commands; a path whose data holds an arc adds its notice.
std::vector<PresentationModel::LayoutPathCommand> outline(std::string_view name,
                                                          const Platform::XMLAttributes& attributes,
                                                          const PresentationModel::LayoutSize& viewport,
                                                          std::int64_t budget, SVGNotices& notices);

/// The length of the outline's control polygon, never shorter than the outline.
double pathLengthBound(const std::vector<PresentationModel::LayoutPathCommand>& commands);

}  // namespace Orvessa::PresentationSVG::SVGShapeGeometry
