/*
 * Converts theme colors between 8-bit sRGB, components from 0 to 1, QColor and hue, saturation and
 * brightness, and names the theme's color slots. displayBytes settles which bytes stand for a
 * theme color, and displayColor scales them for drawing. On the way back, fractional components
 * pass through srgbColor, which rounds and clamps them.
 */
#include <Tavolin/library/SchemeSupport.hpp>

#include <Platform/Text.hpp>

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Tavolin {

namespace {

// Rounds to the nearest step, then clamps: 0.5 becomes 127.5 and then 128, while 1.2 becomes 306
// and then 255.
std::uint8_t byte(double component) {
    return static_cast<std::uint8_t>(std::clamp(std::round(component * 255), 0.0, 255.0));
}

double unit(std::uint8_t byte) {
    return byte / 255.0;
}

DisplayColor fromBytes(const Themes::SRGBColor& color) {
    return {unit(color.red), unit(color.green), unit(color.blue)};
}

double clampedUnit(double value) {
    // NaN counts as 0, like a value at or below 0.
    return value > 1 ? 1 : (value > 0 ? value : 0);
}

}  // namespace

std::string slotDisplayName(Themes::ThemeColorSlot slot) {
    using enum Themes::ThemeColorSlot;
    static constexpr std::array<std::pair<Themes::ThemeColorSlot, const char*>, 12> names{{
        {dark1, "Dark 1"},
        {light1, "Light 1"},
        {dark2, "Dark 2"},
        {light2, "Light 2"},
        {accent1, "Accent 1"},
        {accent2, "Accent 2"},
        {accent3, "Accent 3"},
        {accent4, "Accent 4"},
        {accent5, "Accent 5"},
        {accent6, "Accent 6"},
        {hyperlink, "Hyperlink"},
        {followedHyperlink, "Followed Hyperlink"},
    }};
    for (const auto& [value, name] : names)
        if (value == slot) return name;
    // A slot that is not in the table gets an empty name.
    return {};
}

DisplayColor displayColor(const Themes::ThemeColor& color) {
    return fromBytes(displayBytes(color));
}

// An explicit RGB value wins, then the system color's recorded fallback. With neither, the system
// name decides: "windowText" contains "text" once lowercased and gives black, "window" gives
// white.
Themes::SRGBColor displayBytes(const Themes::ThemeColor& color) {
    if (const auto* rgb = color.rgbValue()) return *rgb;
    const auto& system = *color.systemValue();
    if (system.fallback) return *system.fallback;
    const bool isText = Platform::lowercased(system.name.rawValue).find("text") != std::string::npos;
    return isText ? Themes::SRGBColor{0, 0, 0} : Themes::SRGBColor{255, 255, 255};
}

Themes::SRGBColor srgbColor(const DisplayColor& color) {
    return {byte(color.red), byte(color.green), byte(color.blue)};
}

Themes::SRGBColor srgbColor(const QColor& color) {
    // An invalid QColor gives a default-constructed color.
    if (!color.isValid()) return {};
    // Brings colors held in another model, such as HSV, to RGB before the components are read.
    const QColor rgb = color.toRgb();
    return srgbColor(DisplayColor{rgb.redF(), rgb.greenF(), rgb.blueF()});
}

QColor qColor(const Themes::SRGBColor& color) {
    return QColor(color.red, color.green, color.blue);
}

// Hue is in degrees from 0 up to 360, saturation and brightness run from 0 to 1. For the bytes
// 255, 0, 128 red is largest and the range is 1, so hue is 60 * (0 - 0.502), about -30.1, and
// wraps to 329.9.
HSB hsb(const Themes::SRGBColor& color) {
    const DisplayColor c = fromBytes(color);
    const double largest = std::max({c.red, c.green, c.blue});
    const double smallest = std::min({c.red, c.green, c.blue});
    const double range = largest - smallest;
    double hue = 0;  // greys
    if (range > 0) {
        if (largest == c.red)
            hue = 60 * (c.green - c.blue) / range;
        else if (largest == c.green)
            hue = 60 * (2 + (c.blue - c.red) / range);
        else
            hue = 60 * (4 + (c.red - c.green) / range);
        if (hue < 0) hue += 360;
    }
    // Black has a largest component of 0, so its saturation is set to 0 instead of dividing by
    // zero.
    return {hue, largest > 0 ? range / largest : 0, largest};
}

Themes::SRGBColor colorFromHSB(double hue, double saturation, double brightness) {
    // The second fmod handles negative hues: -30 stays -30, becomes 330 after the addition and
    // remains 330. An infinite or NaN hue comes out as NaN and is replaced by 0 below.
    double h = std::fmod(std::fmod(hue, 360) + 360, 360);
    if (!std::isfinite(h)) h = 0;
    const double s = clampedUnit(saturation);
    const double v = clampedUnit(brightness);
    const double sector = h / 60;
    // The remainder keeps the index inside the six-entry table even if the division rounds up to
    // 6.
    const int index = static_cast<int>(std::floor(sector)) % 6;
    // Position within the sector. Hue 90 at full saturation and brightness gives sector 1.5, so
    // index 1 and f 0.5; p is 0 and q is 0.5, and the entry {q, v, p} becomes the bytes 128, 255,
    // 0.
    const double f = sector - std::floor(sector);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    const std::array<DisplayColor, 6> sectors{{
        {v, t, p},
        {q, v, p},
        {p, v, t},
        {p, q, v},
        {t, p, v},
        {v, p, q},
    }};
    return srgbColor(sectors[static_cast<std::size_t>(index)]);
}

}  // namespace Tavolin
