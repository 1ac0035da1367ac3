#include "PictureBands.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <Orvessa/PresentationRendering/RenderError.hpp>
#include <Platform/Tasks.hpp>

namespace Orvessa::PresentationRendering {
namespace {

// Below this many pixels, handing bands to the pool costs about what it saves.
constexpr double smallestBandedArea = 256.0 * 512.0;
// A band is at least this many rows: thinner ones cost more in set-up than they share out.
constexpr int fewestRowsPerBand = 16;

// Where the bands go and what each paints. Cairo fits the picture's transformation to
// pixman's fixed point around the centre of the area it paints, so bands of different
// centres would each shift the picture by a hair. Each job paints two bands placed
// symmetrically about the clip's centre: the area it paints then has the whole clip's
// centre, and its pixels are exactly those of one paint.
struct Bands {
    cairo_surface_t* target;
    const PicturePlacement* place;
    cairo_matrix_t placedFrom;  // the matrix `place` starts from
    cairo_surface_t* picture;
    cairo_matrix_t pictureMatrix;  // device space to the picture's pixels
    cairo_antialias_t antialias;
    int top;
    int bottom;
    std::size_t pairs;
};

// The context's device-to-user matrix, exactly as Cairo holds it: transforming the unit
// vectors and the origin reads its entries back without rounding.
cairo_matrix_t deviceToUser(cairo_t* context) {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    cairo_device_to_user_distance(context, &xx, &yx);
    cairo_device_to_user_distance(context, &xy, &yy);
    cairo_device_to_user(context, &x0, &y0);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, xx, yx, xy, yy, x0, y0);
    return matrix;
}

// Whether nothing but the surface's own edges clips the context now.
bool clipsOnlyToTarget(cairo_t* context, cairo_surface_t* target) {
    CairoStateGuard state(context);
    cairo_identity_matrix(context);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context);
    const bool whole = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1 &&
                       list->rectangles[0].x <= 0 && list->rectangles[0].y <= 0 &&
                       list->rectangles[0].x + list->rectangles[0].width >= cairo_image_surface_get_width(target) &&
                       list->rectangles[0].y + list->rectangles[0].height >= cairo_image_surface_get_height(target);
    cairo_rectangle_list_destroy(list);
    return whole;
}

// Whether bands on this context and target give the pixels of one paint.
bool bandsMatchOnePaint(cairo_t* context, cairo_surface_t* target) {
    if (cairo_get_group_target(context) != target) return false;
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    double x = 0, y = 0;
    cairo_surface_get_device_offset(target, &x, &y);
    if (x != 0 || y != 0) return false;
    cairo_surface_get_device_scale(target, &x, &y);
    if (x != 1 || y != 1) return false;
    return cairo_get_operator(context) == CAIRO_OPERATOR_OVER && clipsOnlyToTarget(context, target);
}

// The pair of bands `pair`, rows [top + from, top + to) and [bottom - to, bottom - from).
void paintPair(const Bands& bands, std::size_t pair, std::atomic<bool>& failed) {
    const int half = (bands.bottom - bands.top + 1) / 2;
    const auto from = static_cast<int>(static_cast<std::size_t>(half) * pair / bands.pairs);
    const auto to = static_cast<int>(static_cast<std::size_t>(half) * (pair + 1) / bands.pairs);
    // A surface of its own over the same pixels: the bands write rows apart, and no
    // Cairo object is shared between threads but the picture, which is only read.
    CairoSurface surface(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(bands.target), cairo_image_surface_get_format(bands.target),
        cairo_image_surface_get_width(bands.target), cairo_image_surface_get_height(bands.target),
        cairo_image_surface_get_stride(bands.target)));
    CairoContext context(cairo_create(surface.get()));
    cairo_t* band = context.get();
    cairo_set_antialias(band, bands.antialias);
    cairo_set_matrix(band, &bands.placedFrom);
    (*bands.place)(band);
    cairo_identity_matrix(band);
    const double width = cairo_image_surface_get_width(bands.target);
    cairo_rectangle(band, 0, bands.top + from, width, to - from);
    cairo_rectangle(band, 0, bands.bottom - to, width, to - from);
    cairo_clip(band);
    cairo_set_source_surface(band, bands.picture, 0, 0);
    cairo_pattern_t* source = cairo_get_source(band);
    cairo_pattern_set_matrix(source, &bands.pictureMatrix);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    cairo_paint(band);
    if (cairo_status(band) != CAIRO_STATUS_SUCCESS) failed = true;
}

}  // namespace

bool paintedInBands(cairo_t* context, const PicturePlacement& place, cairo_surface_t* picture) {
    cairo_surface_t* target = cairo_get_target(context);
    if (!bandsMatchOnePaint(context, target)) return false;
    cairo_matrix_t placedFrom;
    cairo_get_matrix(context, &placedFrom);
    cairo_matrix_t pictureMatrix;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    {
        CairoStateGuard state(context);
        place(context);
        // Read from the context, not made again: Cairo keeps its own inverse of the matrix,
        // built step by step, and it is that inverse the picture is painted with.
        pictureMatrix = deviceToUser(context);
        cairo_identity_matrix(context);
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    }
    // A turned clip spans other columns in each band, and its bands' centres would differ.
    if (pictureMatrix.xy != 0 || pictureMatrix.yx != 0) return false;
    // A picture drawn at its own size is copied, not resampled: nothing to share out.
    if (pictureMatrix.xx == 1 && pictureMatrix.yy == 1) return false;
    const int top = static_cast<int>(std::floor(y1));
    const int bottom = static_cast<int>(std::ceil(y2));
    if ((x2 - x1) * (bottom - top) < smallestBandedArea) return false;
    Platform::ThreadPool& pool = Platform::ThreadPool::shared();
    const std::size_t pairs = std::min<std::size_t>(pool.threadCount(), (bottom - top) / (2 * fewestRowsPerBand));
    if (pairs < 2) return false;

    const Bands bands{target, &place, placedFrom, picture, pictureMatrix, cairo_get_antialias(context),
                      top,    bottom, pairs};
    cairo_surface_flush(target);
    std::atomic<bool> failed{false};
    {
        // The drawing thread waits on these bands: they go before jobs already queued.
        const Platform::UrgentWork urgent;
        Platform::TaskGroup::forEach(
            pairs, [&](std::size_t pair) { paintPair(bands, pair, failed); }, pool);
    }
    cairo_surface_mark_dirty(target);
    if (failed) throw RenderError(RenderError::Kind::bitmapUnavailable);
    return true;
}

}  // namespace Orvessa::PresentationRendering
