// Whole slides: the PNG road and drawing into a placed context.
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <cmath>

#include <Orvessa/PresentationRendering/RenderError.hpp>
#include <Orvessa/PresentationRendering/TextLayout.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "GradientDrawing.hpp"
#include "ImageSurface.hpp"
#include "NodeDrawing.hpp"
#include "PDFShadows.hpp"
#include "PNGEncoder.hpp"
#include "PictureDrawing.hpp"
#include "ShadowDrawing.hpp"
#include "SlideBackground.hpp"
#include "SlideDrawing.hpp"
#include "TextsPreparedAhead.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;
using PresentationModel::LayoutSlide;
using PresentationModel::LayoutTransform;

constexpr const char* shadowBlurApproximated = "縦横で異なる出力倍率の影のぼかしは、大きい倍率で近似します。";

struct SlideDrawer {
    const Assets& assets;
    cairo_t* context;
    bool showBounds;
    const std::optional<LayoutTransform>& shadowTransform;
    bool rasterizePDFShadows = false;
    PicturesDecodedAhead* decodedAhead = nullptr;
    RenderRect slideBounds{};
    ImageCache images{};
    std::vector<RenderNotice> notices{};

    /// The node's content and text in its box; with a shadow they cast it together, as one group.
    /// `text` is the node's text prepared ahead, if it was.
    void drawNode(const LayoutNode& node, const PreparedText* text) {
        if (!node.shadow) {
            drawContent(context, node, text);
            return;
        }
        if (rasterizePDFShadows) {
            for (RenderNotice& notice : drawPDFShadow(node, slideBounds, assets, context, images))
                notices.push_back(std::move(notice));
            drawContent(context, node, text);
            return;
        }
        const DeviceShadow shadow = deviceShadow(*node.shadow, shadowTransform.value_or(currentTransform(context)));
        if (shadow.blurApproximated) notices.push_back({node.sourceElementID, shadowBlurApproximated});
        paintWithShadow(
            context, [&](cairo_t* group) { drawContent(group, node, text); }, shadow);
    }

    void drawContent(cairo_t* target, const LayoutNode& node, const PreparedText* text) {
        CairoStateGuard state(target);
        if (!concatTransform(target, node.transform)) return;
        for (RenderNotice& notice : drawNodeContent(node, assets, target, images, std::nullopt, text))
            notices.push_back(std::move(notice));
    }

    void outlineBounds(const LayoutNode& node) {
        static constexpr double dash[] = {3, 3};
        CairoStateGuard state(context);
        if (!concatTransform(context, node.transform)) return;
        setSourceColor(context, PresentationModel::LayoutColor::fromHex("DC6B28", 1));
        cairo_set_line_width(context, 0.8);
        cairo_set_dash(context, dash, 2, 0);
        cairo_rectangle(context, 0, 0, node.size.width, node.size.height);
        cairo_stroke(context);
    }

    void drawSlide(const LayoutSlide& slide, const RenderOptions& options) {
        CairoStateGuard state(context);
        ResolvedNodes resolved = TextLayout::resolve(slide, options.textLayoutPolicy);
        notices = std::move(resolved.notices);
        // The pictures start decoding on the workers first, and this thread paints the
        // background meanwhile.
        PicturesAhead pictures(resolved.nodes, assets, context, images, decodedAhead);
        slideBounds = paintSlideBackground(slide, context);
        TextsPreparedAhead texts(resolved.nodes);
        for (std::size_t index = 0; index < resolved.nodes.size(); ++index) {
            // Rather than wait for a worker still decoding this node's picture, this thread
            // prepares the texts to come meanwhile.
            texts.prepareWhile(index, [&] { return pictures.waits(index); });
            pictures.collect(index, images);
            drawNode(resolved.nodes[index], texts.prepared(index));
            if (showBounds) outlineBounds(resolved.nodes[index]);
            pictures.release(index, images);
            texts.release(index);
        }
    }
};

bool isValidOutput(const LayoutSlide& slide, double scale) {
    if (!std::isfinite(scale) || !(scale > 0)) return false;
    if (!(slide.size.width > 0) || !(slide.size.height > 0)) return false;
    return slide.size.width * scale <= SlideRenderer::maxPixelSide &&
           slide.size.height * scale <= SlideRenderer::maxPixelSide;
}

RenderedSlide renderPNG(const LayoutSlide& slide, const Assets& assets, double scale, const RenderOptions& options,
                        PicturesDecodedAhead* decodedAhead) {
    if (!isValidOutput(slide, scale)) throw RenderError(RenderError::Kind::invalidSize);
    const int pixelWidth = static_cast<int>(std::ceil(slide.size.width * scale));
    const int pixelHeight = static_cast<int>(std::ceil(slide.size.height * scale));
    CairoSurface bitmap = newImageSurface(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    if (cairo_surface_status(bitmap.get()) != CAIRO_STATUS_SUCCESS) {
        throw RenderError(RenderError::Kind::bitmapUnavailable);
    }
    std::vector<RenderNotice> notices;
    {
        CairoContext context(cairo_create(bitmap.get()));
        cairo_scale(context.get(), scale, scale);
        notices = drawSlide(slide, assets, context.get(), false, options, std::nullopt, false, decodedAhead);
        if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
            throw RenderError(RenderError::Kind::bitmapUnavailable);
    }
    cairo_surface_flush(bitmap.get());
    RenderedSlide rendered;
    std::optional<std::vector<std::uint8_t>> encoded = encodePNG(std::move(bitmap));
    if (!encoded) throw RenderError(RenderError::Kind::outputUnavailable);
    rendered.png = std::move(*encoded);
    rendered.notices = std::move(notices);
    return rendered;
}

}  // namespace

RenderedSlide SlideRenderer::png(const LayoutSlide& slide, const Assets& assets, double scale,
                                 const RenderOptions& options) {
    return renderPNG(slide, assets, scale, options, nullptr);
}

RenderedSlide SlideRenderer::png(const LayoutSlide& slide, const Assets& assets, double scale,
                                 const RenderOptions& options, PicturesDecodedAhead& decodedAhead) {
    return renderPNG(slide, assets, scale, options, &decodedAhead);
}

std::vector<RenderNotice> drawSlide(const LayoutSlide& slide, const Assets& assets, cairo_t* context, bool showBounds,
                                    const RenderOptions& options, const std::optional<LayoutTransform>& shadowTransform,
                                    bool rasterizePDFShadows, PicturesDecodedAhead* decodedAhead) {
    SlideDrawer drawer{assets, context, showBounds, shadowTransform, rasterizePDFShadows, decodedAhead};
    drawer.drawSlide(slide, options);
    return uniqueNotices(drawer.notices);
}

RenderRect paintSlideBackground(const PresentationModel::LayoutSlide& slide, cairo_t* context) {
    const RenderRect bounds{0, 0, slide.size.width, slide.size.height};
    setSourceColor(context, slide.background);
    cairo_rectangle(context, bounds.x, bounds.y, bounds.width, bounds.height);
    cairo_fill_preserve(context);
    cairo_clip(context);
    if (slide.backgroundGradient) drawGradient(*slide.backgroundGradient, bounds, rectanglePath(bounds), context, {});
    return bounds;
}

}  // namespace Orvessa::PresentationRendering
