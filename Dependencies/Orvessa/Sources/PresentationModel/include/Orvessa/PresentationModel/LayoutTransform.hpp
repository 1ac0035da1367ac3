#pragma once
// Points, sizes and affine transforms of the laid-out scene. Coordinates are
// points (1/72 inch) with the origin at the slide's top-left corner and y
// growing downward; angles are degrees, positive turning clockwise on the
// slide. The arithmetic is exact to the bit: products are rounded before they
// are added (never fused) and translations are added last, so every caller
// that composes the same transforms gets the same numbers. Nothing here fails:
// infinities and NaN propagate.

namespace Orvessa::PresentationModel {

struct LayoutPoint {
    double x = 0;
    double y = 0;

    bool operator==(const LayoutPoint&) const = default;
};

struct LayoutSize {
    double width = 0;
    double height = 0;

    bool operator==(const LayoutSize&) const = default;
};

/// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty): the matrix [a c tx; b d ty; 0 0 1].
struct LayoutTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static const LayoutTransform identity;

    static LayoutTransform translation(double tx, double ty);
    static LayoutTransform scale(double sx, double sy);
    /// The rotation about the origin by `degrees`; no angle is reduced or snapped,
    /// so rotation(90) holds 6.123233995736766e-17 in a and d.
    static LayoutTransform rotation(double degrees);

    /// The composition that applies `argument` first and this transform second
    /// (the matrix product this × argument). A child placed in a parent is
    /// parent.multiplied(child).
    LayoutTransform multiplied(const LayoutTransform& argument) const;

    LayoutPoint apply(double x, double y) const;
    LayoutPoint apply(LayoutPoint point) const { return apply(point.x, point.y); }

    bool operator==(const LayoutTransform&) const = default;
};

inline constexpr LayoutTransform LayoutTransform::identity{1, 0, 0, 1, 0, 0};

}  // namespace Orvessa::PresentationModel
