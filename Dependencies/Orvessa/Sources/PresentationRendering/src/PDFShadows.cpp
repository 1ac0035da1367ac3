/*
 * Draws a node's shadow on a PDF page by way of two bitmaps. measurePDFShadow turns offset and
 * blur into a measuring area and a scale, nodeMask renders the node alone into that area through
 * drawNodeContent, and inkedPixels narrows the result to the pixels with alpha. drawPDFShadow
 * copies that alpha into a second bitmap over the slide, blurs it and paints the shadow colour
 * through it. Both bitmaps share one scale, and the caller's context must still be in slide
 * coordinates.
 */
#include "PDFShadows.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "NodeDrawing.hpp"
#include "ShadowDrawing.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutNode;
using PresentationModel::LayoutTransform;

constexpr const char* invalidDistanceOrBlur = "PDFの影の距離・ぼかしが不正なため、前景だけを描画します。";
constexpr const char* invalidMeasuringArea = "PDFの影の測定範囲が不正なため、前景だけを描画します。";
constexpr const char* maskUnavailable = "PDFの影のアルファ画像を作成できないため、前景だけを描画します。";
constexpr const char* alphaUnavailable = "PDFの影のアルファ値を取得できないため、前景だけを描画します。";
constexpr const char* shadowBitmapUnavailable = "PDFの影画像を作成できないため、前景だけを描画します。";

bool isFiniteRect(const RenderRect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

// A point is 1/72 inch, so a scale of 2 is reported as 144 dpi.
std::string informationalMessage(double scale) {
    return "PDFの影は前景の色とベクトル文字を保つため、合成アルファ画像（約" +
           std::to_string(static_cast<long long>(std::round(72 * scale))) +
           "dpi、上限4096×4096画素）から描画します。拡大表示時の輪郭は近似です。";
}

// The maxima are inclusive, so a width is maxX - minX + 1, and the default values describe an
// empty rectangle.
struct PixelBounds {
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;
    bool empty() const { return maxX < minX; }
};

// The smallest pixel rectangle holding every pixel with alpha.
PixelBounds inkedPixels(cairo_surface_t* bitmap) {
    const unsigned char* data = cairo_image_surface_get_data(bitmap);
    const int width = cairo_image_surface_get_width(bitmap);
    const int height = cairo_image_surface_get_height(bitmap);
    const int stride = cairo_image_surface_get_stride(bitmap);
    // Starts inside out, so the first pixel with alpha sets all four sides. If there is none, maxX
    // stays at -1 and the bounds count as empty.
    PixelBounds bounds{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride in bytes, because Cairo may pad them beyond the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // ARGB32 keeps alpha in the top eight bits of each native 32-bit word.
            if ((row[x] >> 24) == 0) continue;
            bounds.minX = std::min(bounds.minX, x);
            bounds.maxX = std::max(bounds.maxX, x);
            bounds.minY = std::min(bounds.minY, y);
            bounds.maxY = std::max(bounds.maxY, y);
        }
    }
    return bounds;
}

// The node drawn alone into a bitmap covering the measuring area.
CairoSurface nodeMask(const LayoutNode& node, const PDFShadowMask& mask, const Assets& assets, cairo_t* pdf,
                      ImageCache& images) {
    CairoSurface bitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mask.pixelWidth, mask.pixelHeight));
    if (cairo_surface_status(bitmap.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The page's transform without its translation, combined with the node's below, goes to stroke
    // drawing in place of the bitmap's own scaling.
    LayoutTransform linear = currentTransform(pdf);
    linear.tx = 0;
    linear.ty = 0;
    CairoContext context(cairo_create(bitmap.get()));
    // Slide points become pixels as (x - measured.x) * scale: with measured.x = -25 and a scale of
    // 2, x = 10 lands on pixel 70.
    cairo_scale(context.get(), mask.scale, mask.scale);
    cairo_translate(context.get(), -mask.measured.x, -mask.measured.y);
    if (concatTransform(context.get(), node.transform)) {
        // Only the coverage matters here: the notices come from drawing the node itself.
        (void)drawNodeContent(node, assets, context.get(), images, linear.multiplied(node.transform));
    }
    // The context is released and the surface flushed so that its pixels can be read directly.
    context.reset();
    cairo_surface_flush(bitmap.get());
    return bitmap;
}

}  // namespace

int pdfShadowPixels(double length, double scale) {
    // Rounds up before limiting: 100.2 points at a scale of 2 give 201 pixels, and 3000 points
    // give 4096 instead of 6000.
    return static_cast<int>(std::min(std::max(std::ceil(length * scale), 1.0), maxPDFShadowPixels));
}

PDFShadowMeasure measurePDFShadow(const PresentationModel::LayoutShadow& shadow, const RenderRect& slideBounds) {
    if (!std::isfinite(shadow.offsetX) || !std::isfinite(shadow.offsetY) || !std::isfinite(shadow.blur) ||
        shadow.blur < 0) {
        return {std::nullopt, invalidDistanceOrBlur};
    }
    // For a slide of 960 by 540 at the origin, offsets of 10 and a blur of 5, this is 15. The area
    // then starts at -25, -25 and measures 990 by 570, which at a scale of 2 makes a mask of 1980
    // by 1140 pixels.
    const double grow = 3 * shadow.blur;
    const RenderRect measured{slideBounds.x - shadow.offsetX - grow, slideBounds.y - shadow.offsetY - grow,
                              slideBounds.width + 2 * grow, slideBounds.height + 2 * grow};
    // Finite but huge offsets or blurs can still overflow here, so the result is checked again.
    if (!isFiniteRect(measured) || !(measured.width > 0) || !(measured.height > 0)) {
        return {std::nullopt, invalidMeasuringArea};
    }
    // The tightest limit wins: an area 5000 points wide and less high gets 4096 / 5000 = 0.8192.
    const double scale =
        std::min({maxPDFShadowPixels / measured.width, maxPDFShadowPixels / measured.height, maxPDFShadowScale});
    if (!std::isfinite(scale) || !(scale > 0)) return {std::nullopt, maskUnavailable};
    return {
        PDFShadowMask{measured, scale, pdfShadowPixels(measured.width, scale), pdfShadowPixels(measured.height, scale)},
        nullptr};
}

std::vector<RenderNotice> drawPDFShadow(const LayoutNode& node, const RenderRect& slideBounds, const Assets& assets,
                                        cairo_t* context, ImageCache& images) {
    if (!node.shadow) return {};
    const auto notice = [&](std::string message) {
        return std::vector<RenderNotice>{{node.sourceElementID, std::move(message)}};
    };
    const PDFShadowMeasure measure = measurePDFShadow(*node.shadow, slideBounds);
    if (!measure.mask) return notice(measure.failure);
    const PDFShadowMask& mask = *measure.mask;

    CairoSurface coverage = nodeMask(node, mask, assets, context, images);
    if (!coverage) return notice(maskUnavailable);
    if (!cairo_image_surface_get_data(coverage.get())) return notice(alphaUnavailable);
    const PixelBounds inked = inkedPixels(coverage.get());
    const std::string information = informationalMessage(mask.scale);
    // Without ink there is nothing to blur, so the second bitmap is never made.
    if (inked.empty()) return notice(information);

    // Only the blurred, coloured alpha reaches the page: the mask's inked
    // pixels are placed at the shadow offset in an alpha bitmap over the
    // slide, blurred there and used to paint the shadow colour.
    const double scale = mask.scale;
    CairoSurface shadow(cairo_image_surface_create(CAIRO_FORMAT_A8, pdfShadowPixels(slideBounds.width, scale),
                                                   pdfShadowPixels(slideBounds.height, scale)));
    if (cairo_surface_status(shadow.get()) != CAIRO_STATUS_SUCCESS) return notice(shadowBitmapUnavailable);
    {
        // The inner block ends this context before the pixels are changed directly.
        CairoContext shadowContext(cairo_create(shadow.get()));
        // The mask's origin in the shadow bitmap. In the example of measurePDFShadow it is (-25 +
        // 10 - 0) * 2 = -30, three blurs in pixels to the left of the slide.
        const double dx = (mask.measured.x + node.shadow->offsetX - slideBounds.x) * scale;
        const double dy = (mask.measured.y + node.shadow->offsetY - slideBounds.y) * scale;
        cairo_rectangle(shadowContext.get(), dx + inked.minX, dy + inked.minY, inked.maxX - inked.minX + 1,
                        inked.maxY - inked.minY + 1);
        cairo_clip(shadowContext.get());
        cairo_set_source_surface(shadowContext.get(), coverage.get(), dx, dy);
        cairo_paint(shadowContext.get());
    }
    // Direct changes to the pixels need a flush before them and cairo_surface_mark_dirty after
    // them, or Cairo may work with stale contents.
    cairo_surface_flush(shadow.get());
    blurAlpha(cairo_image_surface_get_data(shadow.get()), cairo_image_surface_get_width(shadow.get()),
              cairo_image_surface_get_height(shadow.get()), cairo_image_surface_get_stride(shadow.get()),
              node.shadow->blur * scale / 2);
    cairo_surface_mark_dirty(shadow.get());

    CairoStateGuard state(context);
    // The clip is set while the units are still slide points. The steps after it put the bitmap's
    // first pixel on the slide's corner and shrink pixels back to points.
    cairo_rectangle(context, slideBounds.x, slideBounds.y, slideBounds.width, slideBounds.height);
    cairo_clip(context);
    cairo_translate(context, slideBounds.x, slideBounds.y);
    cairo_scale(context, 1 / scale, 1 / scale);
    setSourceColor(context, node.shadow->color);
    cairo_mask_surface(context, shadow.get(), 0, 0);
    return notice(information);
}

}  // namespace Orvessa::PresentationRendering
