#include "ShadowDrawing.hpp"

#include <algorithm>
#include <optional>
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
constexpr double maxMaskOrigin = 1e9;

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

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The device pixels the shadow mask needs: what the group covers, grown by
/// the blur's reach, and no more than the part whose shadow can land inside
/// the clip. None when the shadow cannot show or cannot be made.
std::optional<PixelBox> maskBox(cairo_t* context, cairo_surface_t* group, const DeviceShadow& shadow) {
    if (!std::isfinite(shadow.offsetX) || !std::isfinite(shadow.offsetY) || !std::isfinite(shadow.blur)) {
        return std::nullopt;
    }
    double inkX = 0;
    double inkY = 0;
    double inkWidth = 0;
    double inkHeight = 0;
    cairo_recording_surface_ink_extents(group, &inkX, &inkY, &inkWidth, &inkHeight);
    if (!(inkWidth > 0) || !(inkHeight > 0)) return std::nullopt;
    double clipX1 = 0;
    double clipY1 = 0;
    double clipX2 = 0;
    double clipY2 = 0;
    {
        CairoStateGuard state(context);
        cairo_identity_matrix(context);
        cairo_clip_extents(context, &clipX1, &clipY1, &clipX2, &clipY2);
    }
    const double reach = std::ceil(2 * std::abs(shadow.blur)) + 1;
    // Where in the group a shadow pixel inside the clip comes from.
    const double x1 = std::max(inkX, clipX1 - shadow.offsetX) - reach;
    const double y1 = std::max(inkY, clipY1 - shadow.offsetY) - reach;
    const double x2 = std::min(inkX + inkWidth, clipX2 - shadow.offsetX) + reach;
    const double y2 = std::min(inkY + inkHeight, clipY2 - shadow.offsetY) + reach;
    const double width = std::ceil(x2) - std::floor(x1);
    const double height = std::ceil(y2) - std::floor(y1);
    if (!(width > 0) || !(height > 0) || width > maxMaskSide || height > maxMaskSide) return std::nullopt;
    // A mask far outside any device cannot show, and its origin would not fit a pixel index.
    if (!(std::abs(x1) < maxMaskOrigin) || !(std::abs(y1) < maxMaskOrigin)) return std::nullopt;
    return PixelBox{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)), static_cast<int>(width),
                    static_cast<int>(height)};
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

void paintWithShadow(cairo_t* context, const std::function<void(cairo_t*)>& draw, const DeviceShadow& shadow) {
    // The recording's units are the context's device pixels.
    CairoSurface group(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    {
        CairoContext groupContext(cairo_create(group.get()));
        concatTransform(groupContext.get(), currentTransform(context));
        draw(groupContext.get());
    }
    const std::optional<PixelBox> box = maskBox(context, group.get(), shadow);
    if (box) {
        CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, box->width, box->height));
        if (cairo_surface_status(mask.get()) == CAIRO_STATUS_SUCCESS) {
            {
                CairoContext maskContext(cairo_create(mask.get()));
                cairo_set_source_surface(maskContext.get(), group.get(), -box->x, -box->y);
                cairo_paint(maskContext.get());
            }
            cairo_surface_flush(mask.get());
            blurAlpha(cairo_image_surface_get_data(mask.get()), box->width, box->height,
                      cairo_image_surface_get_stride(mask.get()), shadow.blur / 2);
            cairo_surface_mark_dirty(mask.get());
            CairoStateGuard state(context);
            cairo_identity_matrix(context);
            setSourceColor(context, shadow.color);
            cairo_mask_surface(context, mask.get(), box->x + shadow.offsetX, box->y + shadow.offsetY);
        }
    }
    CairoStateGuard state(context);
    cairo_identity_matrix(context);
    cairo_set_source_surface(context, group.get(), 0, 0);
    cairo_paint(context);
}

}  // namespace Orvessa::PresentationRendering
