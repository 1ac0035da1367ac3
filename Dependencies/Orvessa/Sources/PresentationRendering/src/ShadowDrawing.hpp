#pragma once
// Outer shadows. Cairo has none of its own, so a shadowed node is drawn into
// a group; the group's coverage, blurred by three box blurs (close to a
// Gaussian), is painted in the shadow colour at the offset, and the group on top.
#include <cairo.h>

#include <Orvessa/PresentationModel/LayoutShadow.hpp>
#include <Orvessa/PresentationModel/LayoutTransform.hpp>

namespace Orvessa::PresentationRendering {

/// A shadow in device units.
struct DeviceShadow {
    double offsetX = 0;
    double offsetY = 0;
    /// The blur radius: about two standard deviations of the Gaussian it stands for.
    double blur = 0;
    PresentationModel::LayoutColor color;
    /// The slide-to-device transform scales x and y differently, and the blur took the larger.
    bool blurApproximated = false;
};

/// The shadow's offset through the linear part of `toDevice` (its translation
/// ignored) and its blur scaled by the larger of the two axis scales.
DeviceShadow deviceShadow(const PresentationModel::LayoutShadow& shadow,
                          const PresentationModel::LayoutTransform& toDevice);

/// Paints the shadow of `group` (a pattern for the context's current user
/// space, as cairo_pop_group returns it), then the group itself, within the context's clip.
void paintWithShadow(cairo_t* context, cairo_pattern_t* group, const DeviceShadow& shadow);

/// Three box blurs of an 8-bit alpha image, in place, that together come close
/// to a Gaussian with standard deviation `sigma` (in pixels).
void blurAlpha(unsigned char* pixels, int width, int height, int stride, double sigma);

}  // namespace Orvessa::PresentationRendering
