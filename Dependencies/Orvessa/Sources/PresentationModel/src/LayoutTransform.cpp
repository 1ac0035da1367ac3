#include "Orvessa/PresentationModel/LayoutTransform.hpp"

#include <cmath>

// This file is built with -ffp-contract=off: every product below is rounded
// before it is added, which the bit-exact results depend on.

namespace Orvessa::PresentationModel {

LayoutTransform LayoutTransform::translation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}

LayoutTransform LayoutTransform::scale(double sx, double sy) {
    return {sx, 0, 0, sy, 0, 0};
}

LayoutTransform LayoutTransform::rotation(double degrees) {
    const double radians = (degrees * 3.141592653589793) / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

LayoutTransform LayoutTransform::multiplied(const LayoutTransform& u) const {
    return {
        u.a * a + u.b * c, u.a * b + u.b * d,          u.c * a + u.d * c,
        u.c * b + u.d * d, (u.tx * a + u.ty * c) + tx, (u.tx * b + u.ty * d) + ty,
    };
}

LayoutPoint LayoutTransform::apply(double x, double y) const {
    return {(a * x + c * y) + tx, (b * x + d * y) + ty};
}

}  // namespace Orvessa::PresentationModel
