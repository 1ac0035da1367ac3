/*
 * Builds the theme colours and colour map of a slide in two parallel forms, one for each resolver,
 * and then resolves colours against them. The constructor fills the tables once and resolving only
 * reads them. The first resolver's answer is final, and the second runs only when the first yields
 * no colour.
 */
#include "ColorContext.hpp"

#include <utility>

namespace Orvessa::PresentationLayout {

ColorContext::ColorContext(const SlideCore::Presentation& presentation,
                           const std::optional<SlideCore::ThemePart>& theme,
                           std::map<std::string, std::string> colorMap)
    : colorMap_(std::move(colorMap)) {
    if (theme) {
        // When a presentation has a source format but no theme, neither branch runs and the theme
        // tables stay empty.
        coreThemeColors_ = theme->colors;
    } else if (!presentation.sourceFormat()) {
        // A presentation built in memory has only its summary theme.
        for (const auto& [name, hex] : presentation.theme.colors) {
            coreThemeColors_.emplace(name, SlideCore::Color::rgb(hex));
        }
    }
    for (const auto& [name, color] : coreThemeColors_) viewerThemeColors_.emplace(name.str(), color);
    // Reads the member, since the parameter has already been moved from.
    for (const auto& [from, to] : colorMap_) coreColorMap_.emplace(from, to);
}

ViewerColorResolver::Result ColorContext::resolve(const SlideCore::Color& color,
                                                  const std::optional<SlideCore::Color>& placeholder) const {
    auto core = SlideCore::ColorResolver::resolve(color, coreThemeColors_, coreColorMap_, placeholder);
    if (core.color) {
        return {PresentationModel::LayoutColor{core.color->red, core.color->green, core.color->blue, core.color->alpha},
                {}};
    }
    return ViewerColorResolver::resolve(color, viewerThemeColors_, colorMap_, placeholder);
}

}  // namespace Orvessa::PresentationLayout
