#pragma once
// The lenient colour evaluator of the layout builder: asked when the document
// core's own resolver gives no colour, it evaluates the colour itself and says
// in plain sentences why it had to approximate or give up.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <SlideCore/Color.hpp>

namespace Orvessa::PresentationLayout {

struct ViewerColorResolver {
    struct Result {
        /// Absent when the colour falls back.
        std::optional<PresentationModel::LayoutColor> color;
        /// Why, in the order the reasons arose.
        std::vector<std::string> messages;
    };

    /// Never throws. `placeholder` is the colour "phClr" stands for.
    static Result resolve(const SlideCore::Color& color, const std::map<std::string, SlideCore::Color>& theme,
                          const std::map<std::string, std::string>& colorMap,
                          const std::optional<SlideCore::Color>& placeholder);
};

}  // namespace Orvessa::PresentationLayout
