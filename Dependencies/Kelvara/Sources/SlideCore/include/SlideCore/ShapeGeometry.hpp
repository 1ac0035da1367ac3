#pragma once
// The name of a preset shape as DrawingML names it ("rect", "ellipse" ...).
// Any text is kept as given; the layout engine resolves it.
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct ShapeGeometry {
    CanonicalText preset;

    ShapeGeometry() = default;
    /// Also from a bare string literal: ShapeGeometry g = "rect";
    ShapeGeometry(CanonicalText name) : preset(std::move(name)) {}
    ShapeGeometry(const char* name) : preset(name) {}

    static const ShapeGeometry rectangle;          // "rect"
    static const ShapeGeometry roundedRectangle;   // "roundRect"
    static const ShapeGeometry ellipse;            // "ellipse"
    static const ShapeGeometry triangle;           // "triangle"
    static const ShapeGeometry diamond;            // "diamond"
    static const ShapeGeometry chevron;            // "chevron"
    static const ShapeGeometry rightArrow;         // "rightArrow"
    static const ShapeGeometry line;               // "line"
    static const ShapeGeometry straightConnector;  // "straightConnector1"
    static const ShapeGeometry elbowConnector;     // "bentConnector3"

    friend bool operator==(const ShapeGeometry&, const ShapeGeometry&) = default;
};

JSONValue encodeJSON(const ShapeGeometry& geometry);

/// "preset" is required.
template <>
ShapeGeometry decodeJSON<ShapeGeometry>(const JSONValue& json);

}  // namespace SlideCore
