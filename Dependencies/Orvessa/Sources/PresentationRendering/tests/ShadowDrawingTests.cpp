// Shadowed groups drawn through the shared scratch image give the pixels Cairo's own
// group image gives, byte for byte, wherever the group lies and whatever it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CairoHandles.hpp"
#include "ShadowDrawing.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using Orvessa::PresentationModel::LayoutColor;

constexpr int width = 160;
constexpr int height = 90;
// Not a whole number, so shapes and pictures land between pixels, as on real slides.
constexpr double scale = 1.37;

struct ShadowedGroup {
    std::string name;
    std::function<void(cairo_t*)> draw;
    DeviceShadow shadow;
};

CairoSurface checkerPicture() {
    CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 7, 5));
    CairoContext context(cairo_create(picture.get()));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            cairo_set_source_rgba(context.get(), (x * 37 % 255) / 255.0, (y * 51 % 255) / 255.0, 0.4, (x + y) % 3 ? 1 : 0.5);
            cairo_rectangle(context.get(), x, y, 1, 1);
            cairo_fill(context.get());
        }
    }
    return picture;
}

std::vector<ShadowedGroup> groups(cairo_surface_t* picture) {
    const LayoutColor shade{0.1, 0.2, 0.3, 0.6};
    return {
        {"gradient over the top left corner",
         [](cairo_t* c) {
             CairoPattern gradient(cairo_pattern_create_linear(-10, -5, 40, 30));
             cairo_pattern_add_color_stop_rgba(gradient.get(), 0, 1, 0, 0, 1);
             cairo_pattern_add_color_stop_rgba(gradient.get(), 1, 0, 0, 1, 0.7);
             cairo_set_source(c, gradient.get());
             cairo_rectangle(c, -10.3, -5.6, 50.2, 35.9);
             cairo_fill(c);
         },
         {3.3, 2.1, 12, shade}},
        {"scaled picture over the bottom right corner, large blur",
         [picture](cairo_t* c) {
             cairo_translate(c, 128.4, 70.7);
             cairo_scale(c, 5.3, 4.9);
             cairo_set_source_surface(c, picture, 0, 0);
             cairo_paint(c);
         },
         {-4.6, -7.2, 40, shade}},
        {"translucent stroke drawn through a group of its own",
         [](cairo_t* c) {
             cairo_push_group(c);
             cairo_set_source_rgb(c, 0, 0.5, 0);
             cairo_set_line_width(c, 6.5);
             cairo_move_to(c, 60.2, 10.1);
             cairo_curve_to(c, 90, 80, 100, -20, 150.7, 60.3);
             cairo_stroke(c);
             cairo_pop_group_to_source(c);
             cairo_paint_with_alpha(c, 0.45);
         },
         {0, 6, 3.5, shade}},
        {"shape off the left edge whose shadow falls inside",
         [](cairo_t* c) {
             cairo_set_source_rgba(c, 0.9, 0.6, 0.1, 0.8);
             cairo_arc(c, -20.5, 45.2, 14.3, 0, 6.283);
             cairo_fill(c);
         },
         {30.7, 0, 6, shade}},
        {"thin line on the bottom edge, no blur",
         [](cairo_t* c) {
             cairo_set_source_rgb(c, 0.2, 0.2, 0.9);
             cairo_set_line_width(c, 0.7);
             cairo_move_to(c, 10, 89.6);
             cairo_line_to(c, 150, 89.9);
             cairo_stroke(c);
         },
         {1.5, -2.5, 0, shade}},
    };
}

/// The groups, one after another, over a background that is neither blank nor opaque,
/// clipped to the slide as the renderer clips it.
std::vector<unsigned char> drawGroups(const std::vector<ShadowedGroup>& list, ShadowScratch* scratch) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoContext context(cairo_create(surface.get()));
    cairo_scale(context.get(), scale, scale);
    CairoPattern background(cairo_pattern_create_linear(0, 0, width / scale, height / scale));
    cairo_pattern_add_color_stop_rgba(background.get(), 0, 1, 1, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(background.get(), 1, 0.3, 0.8, 1, 1);
    cairo_set_source(context.get(), background.get());
    cairo_rectangle(context.get(), 0, 0, width / scale, height / scale);
    cairo_fill_preserve(context.get());
    cairo_clip(context.get());
    for (const ShadowedGroup& group : list) {
        paintWithShadow(context.get(), group.draw, group.shadow, scratch);
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface.get())) * height};
}

/// Empty when the two images are the same, else how many pixels differ and the first of them.
std::string difference(const std::vector<unsigned char>& actual, const std::vector<unsigned char>& expected) {
    if (actual.size() != expected.size()) return "sizes differ";
    std::size_t count = 0;
    std::string first;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        if (std::memcmp(&actual[i], &expected[i], 4) == 0) continue;
        if (count++ == 0) {
            first = " first at (" + std::to_string(i % std::size_t(stride) / 4) + ", " +
                    std::to_string(i / std::size_t(stride)) + ")";
        }
    }
    return count == 0 ? std::string{} : std::to_string(count) + " pixels differ," + first;
}

bool hasInk(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(height);
    for (std::size_t i = 0; i < bytes; ++i)
        if (data[i] != 0) return true;
    return false;
}

TEST(ShadowDrawing, TheScratchGivesCairosOwnGroupPixels) {
    const CairoSurface picture = checkerPicture();
    const std::vector<ShadowedGroup> list = groups(picture.get());
    for (const ShadowedGroup& group : list) {
        SCOPED_TRACE(group.name);
        ShadowScratch scratch;
        EXPECT_EQ(difference(drawGroups({group}, &scratch), drawGroups({group}, nullptr)), "");
    }
    // One scratch kept from group to group, each drawn over the last one's leftovers.
    ShadowScratch shared;
    EXPECT_EQ(difference(drawGroups(list, &shared), drawGroups(list, nullptr)), "");
    CairoSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    EXPECT_TRUE(hasInk(shared.surfaceFor(target.get()))) << "the groups went through Cairo's group, not the scratch";
}

TEST(ShadowDrawing, TheScratchServesPlainImagesOnly) {
    ShadowScratch scratch;
    CairoSurface rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10));
    EXPECT_EQ(scratch.surfaceFor(rgb.get()), nullptr);
    CairoSurface shifted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10));
    cairo_surface_set_device_offset(shifted.get(), 2, 0);
    EXPECT_EQ(scratch.surfaceFor(shifted.get()), nullptr);
    CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    EXPECT_EQ(scratch.surfaceFor(recording.get()), nullptr);
    CairoSurface plain(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10));
    cairo_surface_t* made = scratch.surfaceFor(plain.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(made), 10);
    EXPECT_EQ(scratch.surfaceFor(plain.get()), made);
}

}  // namespace
