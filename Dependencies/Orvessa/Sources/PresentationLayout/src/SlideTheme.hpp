#pragma once
// The theme one slide draws with, as the colour, fill and line steps read it:
// the master's theme with the overrides of layout and slide, the format
// scheme whose style lists the shapes' references pick from, and the colour
// map of master, layout and slide.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <SlideCore/ThemePart.hpp>

#include "InheritanceNotices.hpp"
#include "SlideChain.hpp"

namespace Orvessa::PresentationLayout {

struct SlideTheme {
    std::optional<SlideCore::ThemePart> theme{};
    /// The fmtScheme of the theme, or of the nearest override that has one.
    const InheritanceXML* formatScheme = nullptr;
    /// Scheme colour name to theme colour name.
    std::map<std::string, std::string> colorMap{};
};

/// The theme a theme or theme override part at `path` makes of `base`: the
/// typed theme of that path (among `themes`) when there is no base, else the
/// base with the colour, font and format schemes the part holds. Without a
/// typed theme of that path, the base stays and a notice says so.
SlideCore::ThemePart themeOver(const std::optional<SlideCore::ThemePart>& base, const InheritanceXML& root,
                               const std::string& path, const std::vector<SlideCore::ThemePart>& themes,
                               InheritanceNotices& notices);
/// The master's colour map, overridden by the layout and then the slide.
std::map<std::string, std::string> colorMapOf(const SlideChain& chain);

}  // namespace Orvessa::PresentationLayout
