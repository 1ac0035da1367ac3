#include "TextMeasurement.hpp"

#include <cmath>

#include <Orvessa/PresentationRendering/TextFrame.hpp>

namespace Orvessa::PresentationRendering {

PresentationModel::LayoutSize suggestedSize(const PreparedText& text, bool wrap, double availableWidth) {
    double width = unconstrainedLength;
    if (wrap) {
        if (std::isnan(availableWidth) || availableWidth < 1) {
            width = 1;
        } else if (std::isfinite(availableWidth)) {
            width = availableWidth;
        }
    }
    return TextFrame::layout(text.attributed, text.shaped, width, unconstrainedLength).size();
}

std::optional<PresentationModel::LayoutSize> measureText(const PresentationModel::LayoutText& text, double boxWidth,
                                                         const std::string& id) {
    const PreparedText prepared = prepareText(text, boxWidth, id);
    if (prepared.attributed.empty()) return std::nullopt;
    return suggestedSize(prepared, text.wrap, boxWidth - text.left - text.right);
}

}  // namespace Orvessa::PresentationRendering
