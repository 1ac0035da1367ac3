#pragma once
// What SlideRenderer::pdf gives: a whole laid-out document as a multi-page
// PDF, one page per slide at the slide's size in points, shapes and text as
// vectors drawn by the same node drawing as the PNG road. A PDF cannot hold
// the bitmap renderer's shadows without rasterising the foreground, so each
// shadow is drawn alone as an image of its blurred alpha, under the vector node.
#include <cstdint>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>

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

}  // namespace Orvessa::PresentationRendering
