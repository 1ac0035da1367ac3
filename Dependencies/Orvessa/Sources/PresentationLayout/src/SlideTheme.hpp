#pragma once
// The theme one slide draws with, as the colour, fill and line steps read it:
// the master's theme with the overrides of layout and slide, the format
// scheme whose style lists the shapes' references pick from, and the colour
// map of master, layout and slide.
#include <map>
#include <optional>
#include <string>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <SlideCore/ThemePart.hpp>

namespace Orvessa::PresentationLayout {

struct SlideTheme {
    std::optional<SlideCore::ThemePart> theme{};
    /// The fmtScheme of the theme, or of the nearest override that has one.
    const InheritanceXML* formatScheme = nullptr;
    /// Scheme colour name to theme colour name.
    std::map<std::string, std::string> colorMap{};
};

}  // namespace Orvessa::PresentationLayout
