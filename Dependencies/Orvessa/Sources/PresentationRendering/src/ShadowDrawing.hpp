#pragma once
// Outer shadows. Cairo has none of its own, so a shadowed node is drawn into
// a group (a recording, so that only the area it covers is worked on); the
// group's coverage, blurred by three box blurs (close to a Gaussian), is
// painted in the shadow colour at the offset, and the group on top.
#include <cairo.h>

#include <functional>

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

/// How a shadowed node's group reaches the target.
enum class GroupImage {
    /// Cairo's own way: replayed into a cleared image of the whole clip, composited whole.
    wholeClip,
    /// Replayed over the whole pixels the group can touch, into an image reaching no further,
    /// and composited there: the same pixels as Cairo's own way, for the work and memory of
    /// what the group covers. Taken where `coversOnlyItsPixels` allows.
    coveredPixels,
};

/// Whether a group painted onto `context` can go through an image of the pixels it covers: an
/// ARGB32 image target at the device's origin, clipped to whole pixels from that origin, so that
/// the group's replay is laid out as in Cairo's own image.
bool coversOnlyItsPixels(cairo_t* context);

/// Runs `draw` on a group context with the same transform as `context`, then
/// paints the group's shadow and the group itself into `context`, within its clip.
void paintWithShadow(cairo_t* context, const std::function<void(cairo_t*)>& draw, const DeviceShadow& shadow,
                     GroupImage image = GroupImage::coveredPixels);

/// Three box blurs of an 8-bit alpha image, in place, that together come close
/// to a Gaussian with standard deviation `sigma` (in pixels).
void blurAlpha(unsigned char* pixels, int width, int height, int stride, double sigma);

}  // namespace Orvessa::PresentationRendering
