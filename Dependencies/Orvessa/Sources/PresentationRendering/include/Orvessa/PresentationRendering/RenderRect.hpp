#pragma once
// An axis-aligned rectangle in the coordinates of whoever draws: a node's box,
// the slide, or a picture's placement.
namespace Orvessa::PresentationRendering {

struct RenderRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const RenderRect&) const = default;
};

}  // namespace Orvessa::PresentationRendering
