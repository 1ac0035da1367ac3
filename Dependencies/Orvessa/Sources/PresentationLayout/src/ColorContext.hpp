#pragma once
// The colour tables in force on one slide, its theme's colours and its colour
// map, built once per slide in the forms both resolvers take: the document
// core's resolver answers first, and the viewer's evaluator, which says why
// it could not, takes what the core leaves.
#include <map>
#include <optional>
#include <string>

#include <Orvessa/PresentationLayout/ViewerColorResolver.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/ColorResolver.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/ThemePart.hpp>

namespace Orvessa::PresentationLayout {

class ColorContext {
public:
    ColorContext() = default;
    /// Without a theme, a presentation built in memory lends its summary theme's colours.
    ColorContext(const SlideCore::Presentation& presentation, const std::optional<SlideCore::ThemePart>& theme,
                 std::map<std::string, std::string> colorMap);

    /// The colour, absent when both resolvers fall back; the reasons are the
    /// viewer's, so there are none when the core resolver answered.
    ViewerColorResolver::Result resolve(const SlideCore::Color& color,
                                        const std::optional<SlideCore::Color>& placeholder = std::nullopt) const;

private:
    std::map<std::string, std::string> colorMap_;
    SlideCore::ThemeColors coreThemeColors_;
    SlideCore::ColorMap coreColorMap_;
    std::map<std::string, SlideCore::Color> viewerThemeColors_;
};

}  // namespace Orvessa::PresentationLayout
