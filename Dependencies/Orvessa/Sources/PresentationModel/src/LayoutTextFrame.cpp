/*
 * Builds a text frame's placement transform and the mirroring that flips content inside its box.
 */
#include "Orvessa/PresentationModel/LayoutTextFrame.hpp"

#include "BoxPlacement.hpp"

namespace Orvessa::PresentationModel {

LayoutTransform LayoutTextFrame::placement(LayoutSize size) const {
    return placeBox(originTransform, rotation, flipHorizontal, flipVertical, size);
}

// The offset brings the mirrored box back onto itself: with a width of 200, x becomes 200 - x.
LayoutTransform LayoutTextReflection::correction(LayoutSize size) const {
    return {horizontal ? -1.0 : 1.0,   0, 0, vertical ? -1.0 : 1.0, horizontal ? size.width : 0,
            vertical ? size.height : 0};
}

}  // namespace Orvessa::PresentationModel
