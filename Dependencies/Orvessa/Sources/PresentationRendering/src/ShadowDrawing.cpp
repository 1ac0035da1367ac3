#include "ShadowDrawing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {
namespace {

/// Scales that differ by more than this count as different for the blur notice.
constexpr double scaleTolerance = 1e-5;
/// A shadow mask larger than this a side is not made: the shadow is left out.
constexpr double maxMaskSide = 16384;

/// Box widths of three successive box blurs that match a Gaussian of `sigma`
/// (W. Jarosz, "Fast image convolutions").
std::vector<int> boxSizes(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::vector<int> sizes;
    for (int i = 0; i < passes; ++i) sizes.push_back(i < lowerCount ? lower : upper);
    return sizes;
}

/// One box blur of radius r along a line of `count` samples `step` apart; outside counts as 0.
void boxBlurLine(unsigned char* line, int count, std::ptrdiff_t step, int radius, std::vector<unsigned char>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = line[i * step];
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += scratch[static_cast<std::size_t>(i)];
    for (int i = 0; i < count; ++i) {
        line[i * step] = static_cast<unsigned char>((sum + width / 2) / width);
        const int entering = i + radius + 1;
        const int leaving = i - radius;
        if (entering < count) sum += scratch[static_cast<std::size_t>(entering)];
        if (leaving >= 0) sum -= scratch[static_cast<std::size_t>(leaving)];
    }
}

}  // namespace

DeviceShadow deviceShadow(const PresentationModel::LayoutShadow& shadow, const PresentationModel::LayoutTransform& m) {
    const double sx = std::hypot(m.a, m.b);
    const double sy = std::hypot(m.c, m.d);
    return {
        .offsetX = m.a * shadow.offsetX + m.c * shadow.offsetY,
        .offsetY = m.b * shadow.offsetX + m.d * shadow.offsetY,
        .blur = std::max(sx, sy) * shadow.blur,
        .color = shadow.color,
        .blurApproximated = shadow.blur > 0 && std::abs(sx - sy) > scaleTolerance,
    };
}

void blurAlpha(unsigned char* pixels, int width, int height, int stride, double sigma) {
    if (!(sigma > 0) || width <= 0 || height <= 0) return;
    std::vector<unsigned char> scratch;
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius <= 0) continue;
        for (int y = 0; y < height; ++y)
            boxBlurLine(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x) boxBlurLine(pixels + x, height, stride, radius, scratch);
    }
}

void paintWithShadow(cairo_t* context, cairo_pattern_t* group, const DeviceShadow& shadow) {
    const PresentationModel::LayoutTransform toDevice = currentTransform(context);
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    {
        CairoStateGuard state(context);
        cairo_identity_matrix(context);
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    }
    // Room beyond the clip, so that the blur does not fade at the mask's edge
    // where the offset brings that edge into view.
    const double reach = std::ceil(2 * std::abs(shadow.blur)) + 1;
    x1 = std::floor(x1 - reach - std::max(shadow.offsetX, 0.0));
    y1 = std::floor(y1 - reach - std::max(shadow.offsetY, 0.0));
    x2 = std::ceil(x2 + reach - std::min(shadow.offsetX, 0.0));
    y2 = std::ceil(y2 + reach - std::min(shadow.offsetY, 0.0));
    const double width = x2 - x1;
    const double height = y2 - y1;
    const bool maskFits = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                          width <= maxMaskSide && height <= maxMaskSide && std::isfinite(shadow.offsetX) &&
                          std::isfinite(shadow.offsetY) && std::isfinite(shadow.blur);
    if (maskFits) {
        CairoSurface mask(
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
        if (cairo_surface_status(mask.get()) == CAIRO_STATUS_SUCCESS) {
            {
                CairoContext maskContext(cairo_create(mask.get()));
                cairo_translate(maskContext.get(), -x1, -y1);
                concatTransform(maskContext.get(), toDevice);
                cairo_set_source(maskContext.get(), group);
                cairo_paint(maskContext.get());
            }
            cairo_surface_flush(mask.get());
            blurAlpha(cairo_image_surface_get_data(mask.get()), static_cast<int>(width), static_cast<int>(height),
                      cairo_image_surface_get_stride(mask.get()), shadow.blur / 2);
            cairo_surface_mark_dirty(mask.get());
            CairoStateGuard state(context);
            cairo_identity_matrix(context);
            setSourceColor(context, shadow.color);
            cairo_mask_surface(context, mask.get(), x1 + shadow.offsetX, y1 + shadow.offsetY);
        }
    }
    cairo_set_source(context, group);
    cairo_paint(context);
}

}  // namespace Orvessa::PresentationRendering
