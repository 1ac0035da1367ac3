#pragma once
// The one placement of a box that text frames and tables share: the box is
// flipped and rotated about its centre, then mapped by the origin transform.
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel {

LayoutTransform placeBox(const LayoutTransform& origin, double rotation, bool flipHorizontal, bool flipVertical,
                         LayoutSize size);

}  // namespace Orvessa::PresentationModel
