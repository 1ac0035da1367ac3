#pragma once
// How the renderer re-places a text box it has resized to fit its text, and
// how it mirrors the text within its own box.
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationModel {

struct LayoutTextFrame {
    /// Places the unrotated, unflipped box, whose local coordinates run from (0, 0) to its size.
    LayoutTransform originTransform{};
    /// Degrees about the box centre.
    double rotation = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;

    /// The transform that puts a box of `size` on the slide: flipped and rotated
    /// about its centre, then placed by the origin transform. The centre lands
    /// where the origin transform puts it, whatever the rotation and flips.
    LayoutTransform placement(LayoutSize size) const;

    bool operator==(const LayoutTextFrame&) const = default;
};

struct LayoutTextReflection {
    bool horizontal = false;
    bool vertical = false;

    /// Mirrors the contents of a box of `size` within the box: (x, y) goes to
    /// (w − x, y) horizontally and (x, h − y) vertically; the identity when neither is set.
    LayoutTransform correction(LayoutSize size) const;

    bool operator==(const LayoutTextReflection&) const = default;
};

}  // namespace Orvessa::PresentationModel
