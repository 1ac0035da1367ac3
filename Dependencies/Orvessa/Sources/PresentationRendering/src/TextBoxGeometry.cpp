/*
 * Judges text scales and box placements with plain arithmetic, keeping no state, so each result
 * depends on the arguments alone.
 */
#include "TextBoxGeometry.hpp"

#include <array>
#include <cmath>

namespace Orvessa::PresentationRendering {

namespace {
constexpr double minTextScale = 1e-6;
constexpr double maxTextScale = 1e6;
constexpr double maxPlacementComponent = 1e9;
}  // namespace

std::optional<PresentationModel::LayoutSize> usableTextScale(const PresentationModel::LayoutNode& node) {
    const PresentationModel::LayoutSize scale = node.textScale.value_or(PresentationModel::LayoutSize{1, 1});
    // The lower bound also turns away zero and negative factors, so a mirrored scale is not
    // usable. One bad factor rejects the whole size.
    auto usable = [](double factor) {
        return std::isfinite(factor) && factor >= minTextScale && factor <= maxTextScale;
    };
    if (!usable(scale.width) || !usable(scale.height)) return std::nullopt;
    return scale;
}

bool isUsablePlacement(const PresentationModel::LayoutTransform& transform) {
    for (double component : {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty}) {
        // The finite test is needed for NaN, which compares false with everything and would slip
        // past the magnitude test.
        if (!std::isfinite(component) || std::fabs(component) > maxPlacementComponent) return false;
    }
    return true;
}

bool reachesOutside(const PresentationModel::LayoutTransform& transform, PresentationModel::LayoutSize size,
                    PresentationModel::LayoutSize slide) {
    // All four corners are placed because a rotation or skew can make any of them the outermost. A
    // corner exactly on the slide's edge counts as inside.
    const std::array<PresentationModel::LayoutPoint, 4> corners{transform.apply(0, 0), transform.apply(size.width, 0),
                                                                transform.apply(0, size.height),
                                                                transform.apply(size.width, size.height)};
    for (const PresentationModel::LayoutPoint& corner : corners) {
        if (corner.x < 0 || corner.y < 0 || corner.x > slide.width || corner.y > slide.height) return true;
    }
    return false;
}

}  // namespace Orvessa::PresentationRendering
