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

std::optional<PresentationModel::LayoutSize> measureForGrowth(const PresentationModel::LayoutText& text,
                                                              double boxWidth, const std::string& id) {
    const double availableWidth = boxWidth - text.left - text.right;
    if (!std::isfinite(availableWidth) || !(availableWidth > 0)) return std::nullopt;
    return measureText(text, boxWidth, id);
}

PresentationModel::LayoutSize boxHolding(const PresentationModel::LayoutText& text,
                                         PresentationModel::LayoutSize needed, PresentationModel::LayoutSize scale) {
    return {(std::ceil(needed.width) + 1 + text.left + text.right) / scale.width,
            (text.top + std::ceil(needed.height) + 1 + text.bottom) / scale.height};
}

}  // namespace Orvessa::PresentationRendering
