#pragma once
// Draws laid-out slides with Cairo: a whole slide to PNG bytes, a whole slide
// into a caller's context, or one node into a context already placed in the
// node's box. Coordinates are slide points, y downward.
//
// What cannot be drawn exactly is drawn approximately and reported as a
// RenderNotice; only an unusable output size or a failing bitmap or encoder
// throws (RenderError), and then nothing is returned.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

using Assets = std::map<std::string, PresentationModel::SharedBytes>;

struct RenderedSlide {
    std::vector<std::uint8_t> png;
    /// Each (element, message) pair once, in the order they arose.
    std::vector<RenderNotice> notices;
};

namespace SlideRenderer {

/// The most output pixels on either side of a PNG render.
inline constexpr double maxPixelSide = 8192;

/// Renders the slide at `scale` output pixels per point into a bitmap of
/// ceil(width × scale) by ceil(height × scale) pixels, top-left fixed, and
/// encodes it as PNG. Throws RenderError: invalidSize (before anything is
/// allocated) when the scale is not a finite positive number, a side of the
/// slide is not positive or a side would exceed maxPixelSide; bitmapUnavailable;
/// outputUnavailable.
RenderedSlide png(const PresentationModel::LayoutSlide& slide, const Assets& assets, double scale,
                  const RenderOptions& options);

/// Draws the slide into `context`, whose transform already maps slide points
/// to the device: background, background gradient, then every node with its
/// shadow, clipped to the slide. `showBounds` outlines every node's box.
/// `shadowTransform`, when given, stands for the context's transform when
/// shadow offsets and blur are turned into device units. The context's state
/// is left as found. `rasterizePDFShadows` draws shadows as the PDF export
/// does (drawPDFShadow, PDFExport.hpp), for vector targets. Returns the
/// notices, each (element, message) pair once.
std::vector<RenderNotice> draw(const PresentationModel::LayoutSlide& slide, const Assets& assets, cairo_t* context,
                               bool showBounds, const RenderOptions& options,
                               const std::optional<PresentationModel::LayoutTransform>& shadowTransform = std::nullopt,
                               bool rasterizePDFShadows = false);

/// Draws one node's content, then its text, in a context already transformed
/// into the node's box (0, 0, width, height). `images` is the render's cache:
/// a picture is decoded at most once per render. `curveOutputTransform` goes
/// to stroke drawing unchanged. Changes the context's fill and line settings:
/// callers save and restore around it. Returns the notices in the order they
/// arose, repeats kept.
std::vector<RenderNotice> drawNodeContent(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform = std::nullopt);

/// Fills `path` with the gradient laid across `rect` (the node box or the
/// slide): the axis passes through the rectangle's centre at the gradient's
/// angle and spans the rectangle exactly, the end colours continuing beyond.
/// A single stop fills with its colour. Draws nothing for an empty rectangle,
/// no stops, a stop out of range, or a degenerate direction. Leaves the
/// context's state as found.
void drawGradient(const PresentationModel::LayoutGradient& gradient, const RenderRect& rect,
                  const std::vector<PresentationModel::LayoutPathCommand>& path, cairo_t* context,
                  std::optional<PresentationModel::LayoutFillRule> fillRule);

}  // namespace SlideRenderer
}  // namespace Orvessa::PresentationRendering
