#pragma once
// A whole laid-out document as a multi-page PDF: one page per slide at the
// slide's size in points, shapes and text as vectors drawn by the same node
// drawing as the PNG road. A PDF cannot hold the bitmap renderer's shadows
// without rasterising the foreground, so each shadow is drawn alone as an
// image of its blurred alpha, under the vector node.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

namespace Orvessa::PresentationRendering {

struct PDFRenderNotice {
    std::string slideID;
    /// The slide's position among all slides of the document, hidden ones included.
    std::int64_t slideIndex = 0;
    RenderNotice notice;

    bool operator==(const PDFRenderNotice&) const = default;
};

struct PDFRenderResult {
    std::vector<std::uint8_t> data;
    /// Page after page; within a page each (element, message) pair once.
    std::vector<PDFRenderNotice> notices;
    std::int64_t pageCount = 0;
};

namespace SlideRenderer {

/// The document as PDF, title from the document, creator "Orvessa Lab".
/// Hidden slides are left out unless `includeHiddenSlides`. Throws
/// RenderError: emptyDocument when no slide is selected, invalidSize when a
/// selected slide is not finite, positive and at most 100000 points a side
/// (before anything is drawn), outputUnavailable; and CancellationError
/// before a page or after the document is closed.
PDFRenderResult pdf(const PresentationModel::LayoutDocument& document, bool includeHiddenSlides,
                    const RenderOptions& options);

/// pdf(), written atomically to `file`: on any failure the file is untouched.
/// Throws what pdf() throws, and std::system_error when the file cannot be written.
PDFRenderResult writePDF(const PresentationModel::LayoutDocument& document, const std::filesystem::path& file,
                         bool includeHiddenSlides, const RenderOptions& options);

/// Draws the node's shadow alone into `context` (in slide coordinates, before
/// the node's transform) as an image of the node's blurred alpha in the
/// shadow colour, at most 2 pixels per point and 4096 pixels a side, cut to
/// `slideBounds`. Draws nothing for a node without shadow. Every notice names
/// the node's source element: a shadow that cannot be drawn says so and that
/// only the foreground is drawn; a drawn or empty one says how it was made.
std::vector<RenderNotice> drawPDFShadow(const PresentationModel::LayoutNode& node, const RenderRect& slideBounds,
                                        const Assets& assets, cairo_t* context, ImageCache& images);

}  // namespace SlideRenderer
}  // namespace Orvessa::PresentationRendering
