#pragma once
// The part of a picture a node shows, as fractions of the picture cut away at
// each edge; a negative fraction adds empty space beyond that edge. The
// renderer draws the whole picture at w / (1 − left − right) by
// h / (1 − top − bottom), shifted by (−left, −top) of that size and clipped to the box.

namespace Orvessa::PresentationModel {

struct LayoutImageCrop {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    /// Every fraction finite and at most 100 in size, and more than 1e-6 of
    /// the width and of the height left visible. The renderer crops only a valid crop.
    bool isValid() const;

    bool operator==(const LayoutImageCrop&) const = default;
};

}  // namespace Orvessa::PresentationModel
