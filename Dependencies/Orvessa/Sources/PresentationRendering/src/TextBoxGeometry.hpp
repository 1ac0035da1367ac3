#pragma once
// The checks shared by the steps that draw, fit and grow text boxes: which
// text scales are usable, which placements of a grown box are, and whether a
// placed box reaches outside its slide.
#include <optional>

#include <Orvessa/PresentationModel/LayoutNode.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationRendering {

/// The node's text scale (1 by 1 when absent) when both factors are finite and
/// within 1e-6 ... 1e6, bounds included; none otherwise.
std::optional<PresentationModel::LayoutSize> usableTextScale(const PresentationModel::LayoutNode& node);

/// True when all six components are finite with a magnitude of at most 1e9.
bool isUsablePlacement(const PresentationModel::LayoutTransform& transform);

/// True when a corner of the box (0, 0, size) placed by `transform` has a
/// negative coordinate or lies beyond the slide's width or height.
bool reachesOutside(const PresentationModel::LayoutTransform& transform, PresentationModel::LayoutSize size,
                    PresentationModel::LayoutSize slide);

}  // namespace Orvessa::PresentationRendering
