#include "ShadowDrawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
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

/// The mean of a box of `width` 8-bit samples, rounded to nearest, from their sum: a multiplication
/// and a shift instead of a division (which was most of the blur's time). For every sum such a box
/// can reach, (sum + width / 2) * factor >> shift is exactly (sum + width / 2) / width as long as
/// width² ≤ 2^32, well beyond any mask made; wider boxes divide.
class BoxMean {
public:
    explicit BoxMean(int width)
        : width_(static_cast<std::uint64_t>(width)),
          factor_(width_ <= maxExactWidth ? (std::uint64_t{1} << shift) / width_ + 1 : 0) {}

    unsigned char operator()(std::uint64_t sum) const {
        const std::uint64_t rounded = sum + width_ / 2;
        return static_cast<unsigned char>(factor_ != 0 ? (rounded * factor_) >> shift : rounded / width_);
    }

private:
    static constexpr int shift = 40;
    static constexpr std::uint64_t maxExactWidth = 65535;
    std::uint64_t width_;
    std::uint64_t factor_;
};

/// One box blur of radius r along each row; outside counts as 0.
void boxBlurRows(unsigned char* pixels, int width, int height, std::ptrdiff_t stride, int radius,
                 std::vector<unsigned char>& line) {
    const BoxMean mean(2 * radius + 1);
    line.resize(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = pixels + y * stride;
        std::copy(row, row + width, line.begin());
        std::uint64_t sum = 0;
        for (int i = 0; i <= std::min(radius, width - 1); ++i) sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < width; ++i) {
            row[i] = mean(sum);
            const int entering = i + radius + 1;
            const int leaving = i - radius;
            if (entering < width) sum += line[static_cast<std::size_t>(entering)];
            if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
        }
    }
}

/// One box blur of radius r down each column, all columns a row at a time (a column walked
/// alone reads one byte per row); outside counts as 0.
void boxBlurColumns(unsigned char* pixels, int width, int height, std::ptrdiff_t stride, int radius,
                    std::vector<unsigned char>& copy, std::vector<std::uint32_t>& sums) {
    const BoxMean mean(2 * radius + 1);
    const auto columns = static_cast<std::size_t>(width);
    copy.resize(columns * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy(pixels + y * stride, pixels + y * stride + width, copy.begin() + std::ptrdiff_t{y} * width);
    }
    const auto sourceRow = [&](int y) { return copy.data() + static_cast<std::ptrdiff_t>(y) * width; };
    sums.assign(columns, 0);
    for (int y = 0; y <= std::min(radius, height - 1); ++y) {
        const unsigned char* row = sourceRow(y);
        for (std::size_t x = 0; x < columns; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        unsigned char* out = pixels + y * stride;
        for (std::size_t x = 0; x < columns; ++x) out[x] = mean(sums[x]);
        if (const int entering = y + radius + 1; entering < height) {
            const unsigned char* row = sourceRow(entering);
            for (std::size_t x = 0; x < columns; ++x) sums[x] += row[x];
        }
        if (const int leaving = y - radius; leaving >= 0) {
            const unsigned char* row = sourceRow(leaving);
            for (std::size_t x = 0; x < columns; ++x) sums[x] -= row[x];
        }
    }
}

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct InkExtents {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// Where the recorded group draws, in device pixels. Ink without bounds (a group of its own
/// inside, as a translucent stroke with heads makes), which Cairo reports with a negative size,
/// is taken to reach everywhere, so the clip bounds it.
InkExtents inkExtents(cairo_surface_t* group) {
    InkExtents ink;
    cairo_recording_surface_ink_extents(group, &ink.x, &ink.y, &ink.width, &ink.height);
    if (ink.width < 0 || ink.height < 0) return {-maxMaskOrigin, -maxMaskOrigin, 2 * maxMaskOrigin, 2 * maxMaskOrigin};
    return ink;
}

/// The device pixels the shadow mask needs: what the group covers, grown by
/// the blur's reach, and no more than the part whose shadow can land inside
/// the clip. None when the shadow cannot show or cannot be made.
std::optional<PixelBox> maskBox(cairo_t* context, cairo_surface_t* group, const DeviceShadow& shadow) {
    if (!std::isfinite(shadow.offsetX) || !std::isfinite(shadow.offsetY) || !std::isfinite(shadow.blur)) {
        return std::nullopt;
    }
    const auto [inkX, inkY, inkWidth, inkHeight] = inkExtents(group);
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

bool isWholePixel(double value) {
    return std::isfinite(value) && value == std::floor(value) && std::abs(value) < maxMaskOrigin;
}

/// The context's clip (at the identity transform) when it is a set of whole-pixel rectangles
/// from the device's origin, which Cairo composites through as a region: no coverage mask, and a
/// group replayed for it is laid out from the origin. None for any other clip.
std::optional<PixelBox> regionClipExtents(cairo_t* context) {
    std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)> list(
        cairo_copy_clip_rectangle_list(context), cairo_rectangle_list_destroy);
    if (list->status != CAIRO_STATUS_SUCCESS || list->num_rectangles <= 0) return std::nullopt;
    for (int i = 0; i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        if (!isWholePixel(r.x) || !isWholePixel(r.y) || !isWholePixel(r.width) || !isWholePixel(r.height))
            return std::nullopt;
    }
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    if (x1 != 0 || y1 != 0 || !isWholePixel(x2) || !isWholePixel(y2) || !(x2 > 0) || !(y2 > 0)) return std::nullopt;
    return PixelBox{0, 0, static_cast<int>(x2), static_cast<int>(y2)};
}

/// The whole pixels of the region clip that the recorded group can touch. Every drawing
/// operation of the group lies within its ink extents, so each one meets this box exactly as it
/// meets the clip: it is worked on over the same pixels, with the same arithmetic.
PixelBox groupBox(const PixelBox& clip, cairo_surface_t* group) {
    const auto [inkX, inkY, inkWidth, inkHeight] = inkExtents(group);
    if (!std::isfinite(inkX) || !std::isfinite(inkY) || !std::isfinite(inkWidth) || !std::isfinite(inkHeight))
        return clip;
    // A pixel of room around the ink: the box only bounds the work, so a wider one changes nothing.
    const double x1 = std::max(std::floor(inkX) - 1, 0.0);
    const double y1 = std::max(std::floor(inkY) - 1, 0.0);
    const double x2 = std::min(std::ceil(inkX + inkWidth) + 1, static_cast<double>(clip.width));
    const double y2 = std::min(std::ceil(inkY + inkHeight) + 1, static_cast<double>(clip.height));
    if (!(x2 > x1) || !(y2 > y1)) return {};
    return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
}

/// The clip of `context` when groups painted onto it can go through an image of their pixels.
std::optional<PixelBox> coveredPixelsClip(cairo_t* context) {
    cairo_surface_t* target = cairo_get_group_target(context);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
    if (cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    double scaleX = 1;
    double scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (offsetX != 0 || offsetY != 0 || scaleX != 1 || scaleY != 1) return std::nullopt;
    return regionClipExtents(context);
}

void clipTo(cairo_t* context, const PixelBox& box) {
    cairo_rectangle(context, box.x, box.y, box.width, box.height);
    cairo_clip(context);
}

/// Paints the recorded group over `context`, at the identity transform, as Cairo does: it
/// replays the group into a cleared image of the whole clip and composites that.
void paintThroughWholeClip(cairo_t* context, cairo_surface_t* group) {
    cairo_set_source_surface(context, group, 0, 0);
    cairo_paint(context);
}

/// Paints the recorded group over `context`, at the identity transform.
void paintGroup(cairo_t* context, cairo_surface_t* group, GroupImage image) {
    const std::optional<PixelBox> clip = image == GroupImage::coveredPixels ? coveredPixelsClip(context) : std::nullopt;
    if (!clip) return paintThroughWholeClip(context, group);
    const PixelBox box = groupBox(*clip, group);
    if (box.width == 0) return;
    // Laid out from the device's origin as Cairo's own image is, but reaching only as far as the
    // box, the only part written: freshly mapped memory is touched there only, and memory used
    // before is cleared over that much.
    const CairoSurface covered(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.x + box.width, box.y + box.height));
    if (cairo_surface_status(covered.get()) != CAIRO_STATUS_SUCCESS) return paintThroughWholeClip(context, group);
    {
        // Painted as the source into a whole-pixel clip, Cairo replays the recording straight
        // into the box, as it does into an image of its own.
        CairoContext coveredContext(cairo_create(covered.get()));
        clipTo(coveredContext.get(), box);
        cairo_set_operator(coveredContext.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(coveredContext.get(), group, 0, 0);
        cairo_paint(coveredContext.get());
    }
    clipTo(context, box);
    cairo_set_source_surface(context, covered.get(), 0, 0);
    cairo_paint(context);
}

}  // namespace

bool coversOnlyItsPixels(cairo_t* context) {
    CairoStateGuard state(context);
    cairo_identity_matrix(context);
    return coveredPixelsClip(context).has_value();
}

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
    std::vector<unsigned char> line;
    std::vector<std::uint32_t> sums;
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius <= 0) continue;
        boxBlurRows(pixels, width, height, stride, radius, line);
        boxBlurColumns(pixels, width, height, stride, radius, line, sums);
    }
}

void paintWithShadow(cairo_t* context, const std::function<void(cairo_t*)>& draw, const DeviceShadow& shadow,
                     GroupImage image) {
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
    paintGroup(context, group.get(), image);
}

}  // namespace Orvessa::PresentationRendering
