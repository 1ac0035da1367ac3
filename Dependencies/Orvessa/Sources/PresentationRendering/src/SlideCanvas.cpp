#include <Orvessa/PresentationRendering/SlideCanvas.hpp>

#include <algorithm>
#include <cmath>

#include "CairoHandles.hpp"
#include "SlideDrawing.hpp"

namespace Orvessa::PresentationRendering {
namespace {

bool hasArea(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

}  // namespace

RenderRect SlideCanvas::fittedRect(double containerWidth, double containerHeight) const {
    if (!hasArea(slide.size.width, slide.size.height) || !hasArea(containerWidth, containerHeight)) return {};
    const double scale = std::min(containerWidth / slide.size.width, containerHeight / slide.size.height);
    const double width = slide.size.width * scale;
    const double height = slide.size.height * scale;
    return {(containerWidth - width) / 2, (containerHeight - height) / 2, width, height};
}

void SlideCanvas::draw(cairo_t* context, double width, double height) const {
    if (!hasArea(slide.size.width, slide.size.height) || !hasArea(width, height)) return;
    const double sx = width / slide.size.width;
    const double sy = height / slide.size.height;
    CairoStateGuard state(context);
    cairo_scale(context, sx, sy);
    // A view shows what it can; the notices belong to the PNG and PDF roads.
    (void)drawSlide(slide, assets, context, showBounds, options, PresentationModel::LayoutTransform::scale(sx, sy));
}

void SlideCanvas::drawFitted(cairo_t* context, double containerWidth, double containerHeight) const {
    const RenderRect fitted = fittedRect(containerWidth, containerHeight);
    if (!hasArea(fitted.width, fitted.height)) return;
    CairoStateGuard state(context);
    cairo_translate(context, fitted.x, fitted.y);
    draw(context, fitted.width, fitted.height);
}

std::string SlideCanvas::accessibilityLabel() const {
    return slide.name.empty() ? "スライド" : slide.name;
}

}  // namespace Orvessa::PresentationRendering
