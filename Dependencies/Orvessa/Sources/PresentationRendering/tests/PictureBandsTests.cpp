/*
 * Paints random pictures onto slide-sized canvases to hold paintedInBands to two promises. Where
 * it returns true, its canvas must match, byte for byte, a twin canvas painted by paintWhole under
 * the same scale. Where it returns false, the canvas must still equal a fresh one, so that a
 * caller can paint the picture whole afterwards. Both ways of painting take the same placement
 * callback, which clips to the picture's box and maps picture pixels into it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "CairoHandles.hpp"
#include "PictureBands.hpp"

namespace {

using namespace Orvessa::PresentationRendering;

constexpr int canvasWidth = 1280;
constexpr int canvasHeight = 720;
// Points to pixels: 1280 / 960 is 4/3, which also takes the slide's 540 points to the canvas's 720
// rows.
constexpr double slideScale = 1280.0 / 960.0;

// A picture of random pixels, the hardest for resampling to get the same by chance.
CairoSurface noise(int width, int height, bool translucent, unsigned seed) {
    CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::mt19937 random(seed);
    unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = translucent ? random() % 256 : 255;
            // ARGB32 holds premultiplied colour, so a channel may not exceed its alpha: a random
            // 200 under alpha 128 is stored as 200 * 128 / 255 = 100.
            const auto channel = [&] { return static_cast<std::uint32_t>(random() % 256) * alpha / 255; };
            // C++ leaves open which channel() call runs first, so a seed may give other colours
            // under another compiler. The tests compare two paintings of one picture, not fixed
            // colours, so this does not matter.
            row[x] = alpha << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
    cairo_surface_mark_dirty(picture.get());
    return picture;
}

// The opaque, uneven background makes translucent pixels blend with something, and makes a stray
// paint show when a canvas is expected to be untouched.
CairoSurface canvas() {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvasWidth, canvasHeight));
    CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 0.1, 0.4, 0.7);
    cairo_paint(context.get());
    return surface;
}

struct Placement {
    double x, y, width, height;  // in points, on a 960 × 540 slide
    int pictureWidth, pictureHeight;
    bool translucent;
};

// The clip is set in slide points, before the origin moves to the box's corner and the unit
// becomes one picture pixel. For the first placement the scale is 960 / 839 across and 540 / 1024
// down, on top of slideScale. The closure holds its own copy of the placement, so a temporary may
// be passed.
PicturePlacement placing(const Placement& placement) {
    return [placement](cairo_t* context) {
        cairo_rectangle(context, placement.x, placement.y, placement.width, placement.height);
        cairo_clip(context);
        cairo_translate(context, placement.x, placement.y);
        cairo_scale(context, placement.width / placement.pictureWidth, placement.height / placement.pictureHeight);
    };
}

void paintWhole(cairo_t* context, const PicturePlacement& place, cairo_surface_t* picture) {
    CairoStateGuard state(context);
    place(context);
    cairo_set_source_surface(context, picture, 0, 0);
    // Extend and filter belong to the pattern that cairo_set_source_surface has just made, so they
    // must be set after it. Padding repeats the edge pixels where the filter reads past the
    // picture, instead of blending in transparency.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_paint(context);
}

// Fits only surfaces from canvas(): the byte count uses the first one's stride and the fixed
// canvasHeight.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(a)) * canvasHeight) == 0;
}

// Cairo fits a picture's transformation to fixed point around the centre of what it paints,
// so plain bands would each shift it by a hair; these must match one paint to the byte.
TEST(PictureBands, GiveThePixelsOfOnePaint) {
    const std::vector<Placement> placements = {
        {0, 0, 960, 540, 839, 1024, false},                // stretched across, shrunk down: the full-slide photograph
        {37.3, 21.9, 611.7, 402.2, 1600, 1200, false},     // shrunk both ways from odd offsets
        {-120.5, -33.25, 800.1, 610.7, 1500, 1300, true},  // reaching past the slide's edges, translucent
        {100.2, 80.6, 700.4, 300.3, 300, 200, false},      // enlarged
        {50.5, 10.1, 841.7, 517.3, 999, 1777, true},       // an odd number of rows
    };
    for (std::size_t index = 0; index < placements.size(); ++index) {
        const Placement& placement = placements[index];
        SCOPED_TRACE(index);
        const CairoSurface picture =
            noise(placement.pictureWidth, placement.pictureHeight, placement.translucent, static_cast<unsigned>(index));
        const PicturePlacement place = placing(placement);
        const CairoSurface whole = canvas();
        const CairoSurface banded = canvas();
        CairoContext wholeContext(cairo_create(whole.get()));
        CairoContext bandedContext(cairo_create(banded.get()));
        for (cairo_t* context : {wholeContext.get(), bandedContext.get()}) cairo_scale(context, slideScale, slideScale);
        paintWhole(wholeContext.get(), place, picture.get());
        ASSERT_TRUE(paintedInBands(bandedContext.get(), place, picture.get()));
        EXPECT_TRUE(samePixels(whole.get(), banded.get()));
    }
}

// Where bands could differ from one paint, or would not gain, nothing is painted.
TEST(PictureBands, LeaveToOnePaintWhatBandsCouldChange) {
    const CairoSurface picture = noise(800, 600, false, 1);
    const PicturePlacement large = placing({10, 10, 900, 500, 800, 600, false});
    // setUp runs after the slide scale is applied and just before the attempt, so it can add to
    // that scale or, as in the last case, replace it. There the 800 × 600 picture lands on exactly
    // 800 × 600 pixels at a whole-pixel offset.
    struct Case {
        const char* what;
        std::function<void(cairo_t*)> setUp;
        PicturePlacement place;
    };
    const std::vector<Case> cases = {
        {"turned", [](cairo_t* context) { cairo_rotate(context, 0.1); }, large},
        {"clipped by the context",
         [](cairo_t* context) {
             cairo_rectangle(context, 0, 0, 500, 500);
             cairo_clip(context);
         },
         large},
        {"in a group", [](cairo_t* context) { cairo_push_group(context); }, large},
        {"another operator", [](cairo_t* context) { cairo_set_operator(context, CAIRO_OPERATOR_SOURCE); }, large},
        {"small", [](cairo_t*) {}, placing({10, 10, 150, 100, 800, 600, false})},
        {"at its own size", [](cairo_t* context) { cairo_identity_matrix(context); },
         placing({3, 4, 800, 600, 800, 600, false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CairoSurface surface = canvas();
        const CairoSurface untouched = canvas();
        CairoContext context(cairo_create(surface.get()));
        cairo_scale(context.get(), slideScale, slideScale);
        c.setUp(context.get());
        EXPECT_FALSE(paintedInBands(context.get(), c.place, picture.get()));
        // With no group pushed, the group target is the surface itself. A pushed group is popped
        // and its pattern, which the caller owns, is destroyed unpainted, so nothing from it
        // reaches the surface compared below.
        if (cairo_get_group_target(context.get()) != surface.get())
            cairo_pattern_destroy(cairo_pop_group(context.get()));
        EXPECT_TRUE(samePixels(surface.get(), untouched.get()));
    }
}

}  // namespace
