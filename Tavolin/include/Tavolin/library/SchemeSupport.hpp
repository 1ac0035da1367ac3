#pragma once
// How theme colours reach the screen and come back: the labels of the twelve
// colour slots, the colour a theme colour is drawn in, a drawn colour turned
// back into bytes, and bytes to and from hue, saturation and brightness (the
// HSV hexcone model over the sRGB components byte / 255).
//
// Every conversion into bytes multiplies a component by 255 and rounds halves
// away from zero (127.5 gives 128), then keeps the byte within 0...255.
#include <string>

#include <Themes/SRGBColor.hpp>
#include <Themes/ThemeColor.hpp>
#include <Themes/ThemeColorSlot.hpp>

class QColor;

namespace Tavolin {

/// An opaque sRGB colour as a view draws it, each component in 0...1.
struct DisplayColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const DisplayColor&) const = default;
};

/// Hue in degrees (0 up to, not including, 360), saturation and brightness in 0...1.
struct HSB {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    bool operator==(const HSB&) const = default;
};

/// "Dark 1" ... "Accent 6", "Hyperlink", "Followed Hyperlink".
std::string slotDisplayName(Themes::ThemeColorSlot slot);

/// An RGB colour as stored; a system colour as its fallback, else black when
/// its lower-cased name contains "text" (windowText) and white otherwise (window).
DisplayColor displayColor(const Themes::ThemeColor& color);
/// The bytes a theme colour is drawn with: displayColor() in bytes.
Themes::SRGBColor displayBytes(const Themes::ThemeColor& color);

/// The bytes of a drawn colour.
Themes::SRGBColor srgbColor(const DisplayColor& color);
/// The bytes of a colour a colour dialog chose, in whatever model Qt holds it;
/// an invalid colour counts as black.
Themes::SRGBColor srgbColor(const QColor& color);
/// The colour a view draws for the bytes.
QColor qColor(const Themes::SRGBColor& color);

/// Hue, saturation and brightness of the bytes; greys have hue 0.
HSB hsb(const Themes::SRGBColor& color);
/// The bytes of a hue in degrees (any value: it is wrapped into 0...360) and a
/// saturation and brightness, each clamped into 0...1.
Themes::SRGBColor colorFromHSB(double hue, double saturation, double brightness);

}  // namespace Tavolin
