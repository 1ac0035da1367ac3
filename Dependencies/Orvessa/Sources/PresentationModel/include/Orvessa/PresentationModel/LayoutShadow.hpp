#pragma once
// An outer drop shadow. The offset is in slide points (y downward) whatever the
// node's own transform; the shadow's transparency is the colour's alpha.
#include <Orvessa/PresentationModel/LayoutColor.hpp>

namespace Orvessa::PresentationModel {

struct LayoutShadow {
    double offsetX = 0;
    double offsetY = 0;
    /// Blur radius in points; 0 is a sharp shadow.
    double blur = 0;
    LayoutColor color{};

    bool operator==(const LayoutShadow&) const = default;
};

}  // namespace Orvessa::PresentationModel
