#pragma once
// A node's shadow on a PDF page, drawn alone as an image of its blurred
// alpha: how it is measured (the part of the slide whose shadow can land on
// the page, and the scale of its alpha mask) and how it is drawn.
#include <cairo.h>

#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutShadow.hpp>
#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

namespace Orvessa::PresentationRendering {

inline constexpr double maxPDFShadowPixels = 4096;
inline constexpr double maxPDFShadowScale = 2;

struct PDFShadowMask {
    /// The slide moved against the offset and grown by three blurs a side, in slide points.
    RenderRect measured;
    /// Mask pixels per point.
    double scale = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

/// Pixels for `length` points at `scale`: at least 1, at most maxPDFShadowPixels.
int pdfShadowPixels(double length, double scale);

/// The measuring area, or the message of the step that failed: the offset or
/// blur (not finite, negative blur), the area (empty or not finite) or the scale.
struct PDFShadowMeasure {
    std::optional<PDFShadowMask> mask;
    const char* failure = nullptr;
};
PDFShadowMeasure measurePDFShadow(const PresentationModel::LayoutShadow& shadow, const RenderRect& slideBounds);

/// Draws the node's shadow alone into `context` (in slide coordinates, before
/// the node's transform) as an image of the node's blurred alpha in the
/// shadow colour, at most 2 pixels per point and 4096 pixels a side, cut to
/// `slideBounds`. Draws nothing for a node without shadow. Every notice names
/// the node's source element: a shadow that cannot be drawn says so and that
/// only the foreground is drawn; a drawn or empty one says how it was made.
std::vector<RenderNotice> drawPDFShadow(const PresentationModel::LayoutNode& node, const RenderRect& slideBounds,
                                        const Assets& assets, cairo_t* context, ImageCache& images);

}  // namespace Orvessa::PresentationRendering
