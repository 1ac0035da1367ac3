#pragma once
// Colour resolution: a stored Color turned into red, green, blue and alpha
// against a theme's colour scheme, a colour map and an optional placeholder
// colour. Deliberately narrow: hex colours, scheme names through the colour map
// and the theme, "phClr", and the three alpha transforms. Anything else gives
// no colour and exactly one diagnostic, and the caller falls back on its own.
#include <optional>
#include <vector>

#include <SlideCore/Color.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/SlideDiagnostic.hpp>

namespace SlideCore {

/// Components in 0...1; alpha 1 is opaque. The record itself checks nothing.
struct ResolvedColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const ResolvedColor&, const ResolvedColor&) = default;
};

/// Either a colour and no diagnostics, or no colour and exactly one diagnostic.
struct ColorResolution {
    std::optional<ResolvedColor> color{};
    std::vector<SlideDiagnostic> diagnostics{};

    friend bool operator==(const ColorResolution&, const ColorResolution&) = default;
};

struct ColorResolver {
    ColorResolver() = delete;

    /// Never throws. `theme` is the colour scheme of the theme part that
    /// applies; `colorMap` the master's map or a slide's or layout's override;
    /// `placeholder` the colour "phClr" stands for. Chains of names are
    /// followed at most 31 deep, and a name met twice in one chain is a cycle.
    static ColorResolution resolve(const Color& color, const ThemeColors& theme, const ColorMap& colorMap,
                                   const std::optional<Color>& placeholder = std::nullopt);
};

JSONValue encodeJSON(const ResolvedColor& color);
JSONValue encodeJSON(const ColorResolution& resolution);

template <>
ResolvedColor decodeJSON<ResolvedColor>(const JSONValue& json);
template <>
ColorResolution decodeJSON<ColorResolution>(const JSONValue& json);

}  // namespace SlideCore
