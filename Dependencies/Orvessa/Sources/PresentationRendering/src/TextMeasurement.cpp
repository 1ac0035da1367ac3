#include "TextMeasurement.hpp"

#include <cmath>

#include <Orvessa/PresentationRendering/TextFrame.hpp>

namespace Orvessa::PresentationRendering {

PresentationModel::LayoutSize suggestedSize(const AttributedText& text, bool wrap, double availableWidth) {
    double width = unconstrainedLength;
    if (wrap) {
        if (std::isnan(availableWidth) || availableWidth < 1) {
            width = 1;
        } else if (std::isfinite(availableWidth)) {
            width = availableWidth;
        }
    }
    return TextFrame::layout(text, width, unconstrainedLength).size();
}

}  // namespace Orvessa::PresentationRendering
