#pragma once
// A linear gradient over the box it fills. Positions run from 0 at the start
// of the gradient axis to 1 at its end; the end colours continue beyond both ends.
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>

namespace Orvessa::PresentationModel {

struct LayoutGradientStop {
    double position = 0;
    LayoutColor color{};

    bool operator==(const LayoutGradientStop&) const = default;
};

struct LayoutGradient {
    std::vector<LayoutGradientStop> stops{};
    /// Direction of the axis in degrees: 0 runs left to right, 90 top to bottom.
    double angle = 0;
    /// The angle is meant in a unit square stretched to the box (45 degrees
    /// runs corner to corner in any box), else in the box itself.
    bool scaled = false;

    bool operator==(const LayoutGradient&) const = default;
};

}  // namespace Orvessa::PresentationModel
