#pragma once
// Outer shadows. Cairo has none of its own, so a shadowed node is drawn into
// a group (a recording, so that only the area it covers is worked on); the
// group's coverage, blurred by three box blurs (close to a Gaussian), is
// painted in the shadow colour at the offset, and the group on top.
#include <cairo.h>

#include <functional>

#include "CairoHandles.hpp"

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

/// The image a slide's shadowed nodes are replayed into before they go onto the slide. Cairo
/// would replay each into a cleared image of the whole clip, a few megabytes whose pages fault
/// afresh every time; this one is made at the first shadow, kept for the others, and each
/// shadow works on the pixels it covers only.
class ShadowScratch {
public:
    /// The scratch for drawing onto `target`; null where the target is no plain ARGB32 image.
    cairo_surface_t* surfaceFor(cairo_surface_t* target);

private:
    CairoSurface surface_;
};

/// Runs `draw` on a group context with the same transform as `context`, then
/// paints the group's shadow and the group itself into `context`, within its clip.
/// Without a scratch the group goes through Cairo's own image of the whole clip.
void paintWithShadow(cairo_t* context, const std::function<void(cairo_t*)>& draw, const DeviceShadow& shadow,
                     ShadowScratch* scratch);

/// Three box blurs of an 8-bit alpha image, in place, that together come close
/// to a Gaussian with standard deviation `sigma` (in pixels).
void blurAlpha(unsigned char* pixels, int width, int height, int stride, double sigma);

}  // namespace Orvessa::PresentationRendering
