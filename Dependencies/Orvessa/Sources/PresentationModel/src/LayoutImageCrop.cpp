#include "Orvessa/PresentationModel/LayoutImageCrop.hpp"

#include <cmath>
#include <initializer_list>

namespace Orvessa::PresentationModel {

bool LayoutImageCrop::isValid() const {
    for (const double fraction : {top, left, bottom, right}) {
        if (!std::isfinite(fraction) || std::fabs(fraction) > 100) return false;
    }
    // Less than a millionth of the picture visible would blow the drawn size up without bound.
    constexpr double smallestVisible = 1e-6;
    return (1 - left) - right > smallestVisible && (1 - top) - bottom > smallestVisible;
}

}  // namespace Orvessa::PresentationModel
