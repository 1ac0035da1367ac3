#pragma once
// A rectangle in points: origin at the top-left corner, y growing downwards.
// Nothing is checked or clamped: insetting by more than the rectangle holds
// gives a negative width or height.
#include <SlideCore/Insets.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/Size.hpp>

namespace SlideCore {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double midX() const { return x + width * 0.5; }
    constexpr double maxX() const { return x + width; }
    constexpr double minY() const { return y; }
    constexpr double midY() const { return y + height * 0.5; }
    constexpr double maxY() const { return y + height; }
    constexpr Size size() const { return {width, height}; }

    /// The rectangle moved in from each edge by the insets.
    constexpr Rect inset(const Insets& insets) const {
        return {x + insets.left, y + insets.top, width - insets.left - insets.right,
                height - insets.top - insets.bottom};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

JSONValue encodeJSON(const Rect& rect);

/// All four keys are required.
template <>
Rect decodeJSON<Rect>(const JSONValue& json);

}  // namespace SlideCore
