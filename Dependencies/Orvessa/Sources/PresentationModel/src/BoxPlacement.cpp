#include "BoxPlacement.hpp"

#include <cmath>

namespace Orvessa::PresentationModel {

// Worked out in closed form rather than by composing five transforms, so the
// result is the same to the bit for every caller: the linear part is the
// origin's turned and flipped, and the translation keeps the box centre where
// the origin transform alone would put it.
LayoutTransform placeBox(const LayoutTransform& origin, double rotation, bool flipHorizontal, bool flipVertical,
                         LayoutSize size) {
    const double radians = rotation * 3.141592653589793 / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double fh = flipHorizontal ? -1 : 1;
    const double fv = flipVertical ? -1 : 1;
    const auto& [a0, b0, c0, d0, tx0, ty0] = origin;

    const double a = fh * (cosine * a0 + sine * c0);
    const double b = fh * (cosine * b0 + sine * d0);
    const double c = fv * (cosine * c0 - sine * a0);
    const double d = fv * (cosine * d0 - sine * b0);

    const double halfWidth = size.width / 2;
    const double halfHeight = size.height / 2;
    const double centreX = a0 * halfWidth + c0 * halfHeight + tx0;
    const double centreY = b0 * halfWidth + d0 * halfHeight + ty0;
    return {a, b, c, d, centreX - (a * halfWidth + c * halfHeight), centreY - (b * halfWidth + d * halfHeight)};
}

}  // namespace Orvessa::PresentationModel
