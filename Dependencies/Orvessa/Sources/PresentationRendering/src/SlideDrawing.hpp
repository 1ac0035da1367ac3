#pragma once
// A whole slide drawn into a context the caller has placed: the PNG road,
// the PDF pages and the slide canvas all draw through it.
#include <cairo.h>

#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

namespace Orvessa::PresentationRendering {

/// Draws the slide into `context`, whose transform already maps slide points
/// to the device: background, background gradient, then every node with its
/// shadow, clipped to the slide. `showBounds` outlines every node's box.
/// `shadowTransform`, when given, stands for the context's transform when
/// shadow offsets and blur are turned into device units. The context's state
/// is left as found. `rasterizePDFShadows` draws shadows as the PDF export
/// does (drawPDFShadow, PDFShadows.hpp), for vector targets. Pictures whose
/// decode `decodedAhead` started are taken from it. Returns the notices, each
/// (element, message) pair once.
std::vector<RenderNotice> drawSlide(
    const PresentationModel::LayoutSlide& slide, const Assets& assets, cairo_t* context, bool showBounds,
    const RenderOptions& options,
    const std::optional<PresentationModel::LayoutTransform>& shadowTransform = std::nullopt,
    bool rasterizePDFShadows = false, PicturesDecodedAhead* decodedAhead = nullptr);

}  // namespace Orvessa::PresentationRendering
