// The PDF road: Cairo's PDF surface writing into memory, one page per slide.
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <cairo-pdf.h>

#include <cmath>

#include <Orvessa/PresentationRendering/RenderError.hpp>
#include <Orvessa/PresentationRendering/TextLayout.hpp>
#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include "CairoFonts.hpp"
#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "NodeDrawing.hpp"
#include "PDFShadows.hpp"
#include "SlideBackground.hpp"

namespace Orvessa::PresentationRendering::SlideRenderer {
namespace {

using PresentationModel::LayoutDocument;
using PresentationModel::LayoutNode;
using PresentationModel::LayoutSlide;

constexpr double maxPageSide = 100000;
constexpr const char* creator = "Orvessa Lab";

// Points into the document's slides, so the document must outlive it. The index is the slide's
// place in the whole document: when slide 1 is hidden and left out, the pages carry 0 and 2.
struct Page {
    const LayoutSlide* slide;
    std::int64_t index;
};

// Rejects zero, negative, infinite and not-a-number lengths. The upper bound itself is still
// accepted.
bool isUsablePageSide(double length) {
    return std::isfinite(length) && length > 0 && length <= maxPageSide;
}

std::vector<Page> selectedPages(const LayoutDocument& document, bool includeHiddenSlides) {
    std::vector<Page> pages;
    for (std::size_t index = 0; index < document.slides.size(); ++index) {
        const LayoutSlide& slide = document.slides[index];
        if (slide.isHidden && !includeHiddenSlides) continue;
        pages.push_back({&slide, static_cast<std::int64_t>(index)});
    }
    return pages;
}

// Cairo calls this with each piece of output, and the closure is the result's byte vector, which
// therefore has to stay in place until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* buffer = static_cast<std::vector<std::uint8_t>*>(closure);
    buffer->insert(buffer->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// One slide on the current page; returns the page's notices, each (element, message) once.
std::vector<RenderNotice> drawPage(const LayoutSlide& slide, const Assets& assets, cairo_t* context,
                                   const RenderOptions& options) {
    CairoStateGuard state(context);
    const RenderRect bounds = paintSlideBackground(slide, context);
    ResolvedNodes resolved = TextLayout::resolve(slide, options.textLayoutPolicy);
    std::vector<RenderNotice> notices = std::move(resolved.notices);
    // One cache serves the whole slide, so a picture decoded for a node's shadow is there again
    // when the node itself is drawn.
    ImageCache images;
    const auto collect = [&notices](std::vector<RenderNotice> more) {
        for (RenderNotice& notice : more) notices.push_back(std::move(notice));
    };
    for (const LayoutNode& node : resolved.nodes) {
        // Undoes the node's transform and line settings before the next node, also when the loop
        // continues early.
        CairoStateGuard nodeState(context);
        // The shadow goes first so that it lies under the node, and before the node's transform
        // because it is placed in slide coordinates.
        collect(drawPDFShadow(node, bounds, assets, context, images));
        // A transform that concatTransform turns down skips the node's content, but the notices
        // from its shadow are already collected.
        if (!concatTransform(context, node.transform)) continue;
        collect(drawNodeContent(node, assets, context, images));
    }
    return uniqueNotices(notices);
}

}  // namespace

PDFRenderResult pdf(const LayoutDocument& document, bool includeHiddenSlides, const RenderOptions& options) {
    const VectorOutput vector;
    Platform::checkCancellation();
    const std::vector<Page> pages = selectedPages(document, includeHiddenSlides);
    if (pages.empty()) throw RenderError(RenderError::Kind::emptyDocument);
    // Every selected slide is checked before the surface exists, so one bad size rejects the
    // export before any output. Hidden slides that were left out are not checked.
    for (const Page& page : pages) {
        if (!isUsablePageSide(page.slide->size.width) || !isUsablePageSide(page.slide->size.height))
            throw RenderError(RenderError::Kind::invalidSize);
    }

    // Declared before the surface so that it is destroyed after it: Cairo may still write into the
    // data while the surface is torn down by an exception.
    PDFRenderResult result;
    // The first slide's size is only a start, as each page sets its own. Reading pages[0] relies
    // on the empty check above.
    CairoSurface surface(cairo_pdf_surface_create_for_stream(appendBytes, &result.data, pages[0].slide->size.width,
                                                             pages[0].slide->size.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw RenderError(RenderError::Kind::outputUnavailable);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, document.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, creator);
    CairoContext context(cairo_create(surface.get()));
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) throw RenderError(RenderError::Kind::outputUnavailable);

    for (const Page& page : pages) {
        Platform::checkCancellation();
        // Has to come before anything is drawn on the page, since Cairo applies a new size only to
        // a page that is still blank.
        cairo_pdf_surface_set_size(surface.get(), page.slide->size.width, page.slide->size.height);
        for (RenderNotice& notice : drawPage(*page.slide, document.assets, context.get(), options)) {
            result.notices.push_back({page.slide->id, page.index, std::move(notice)});
        }
        cairo_show_page(context.get());
        ++result.pageCount;
    }
    // The context lets go of the surface before it is finished. Finishing writes the rest of the
    // PDF through appendBytes, so the status and the byte count tell the outcome only after it.
    context.reset();
    cairo_surface_finish(surface.get());
    const bool written = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
    Platform::checkCancellation();
    if (!written || result.data.empty()) throw RenderError(RenderError::Kind::outputUnavailable);
    return result;
}

PDFRenderResult writePDF(const LayoutDocument& document, const std::filesystem::path& file, bool includeHiddenSlides,
                         const RenderOptions& options) {
    PDFRenderResult result = pdf(document, includeHiddenSlides, options);
    // Reached only when the whole PDF was made: if pdf throws, the target file is not touched.
    Platform::writeFileAtomically(file, result.data);
    return result;
}

}  // namespace Orvessa::PresentationRendering::SlideRenderer
