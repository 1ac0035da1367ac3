/*
 * Builds a table's placement transform from its own width and the height the caller passes in.
 */
#include "Orvessa/PresentationModel/LayoutTable.hpp"

#include "BoxPlacement.hpp"

namespace Orvessa::PresentationModel {

LayoutTransform LayoutTable::placement(double height) const {
    return placeBox(originTransform, rotation, flipHorizontal, flipVertical, {width, height});
}

}  // namespace Orvessa::PresentationModel
