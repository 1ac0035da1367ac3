// Shadows keep their pixels byte for byte: groups drawn through an image of the pixels they
// cover give what Cairo's own image of the whole clip gives, and the blur what it always gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CairoHandles.hpp"
#include "ShadowDrawing.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using Orvessa::PresentationModel::LayoutColor;

constexpr int slideWidth = 160;
constexpr int slideHeight = 90;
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
            cairo_set_source_rgba(context.get(), (x * 37 % 255) / 255.0, (y * 51 % 255) / 255.0, 0.4,
                                  (x + y) % 3 ? 1 : 0.5);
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
        {"text between pixels",
         [](cairo_t* c) {
             cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
             cairo_set_font_size(c, 13.3);
             cairo_set_source_rgb(c, 0.1, 0.1, 0.4);
             cairo_move_to(c, 70.3, 40.6);
             cairo_show_text(c, "Shadow 42");
         },
         {1.1, 1.6, 2.5, shade}},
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
std::vector<unsigned char> drawGroups(const std::vector<ShadowedGroup>& list, GroupImage image) {
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, slideWidth, slideHeight));
    CairoContext context(cairo_create(surface.get()));
    cairo_scale(context.get(), scale, scale);
    CairoPattern background(cairo_pattern_create_linear(0, 0, slideWidth / scale, slideHeight / scale));
    cairo_pattern_add_color_stop_rgba(background.get(), 0, 1, 1, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(background.get(), 1, 0.3, 0.8, 1, 1);
    cairo_set_source(context.get(), background.get());
    cairo_rectangle(context.get(), 0, 0, slideWidth / scale, slideHeight / scale);
    cairo_fill_preserve(context.get());
    cairo_clip(context.get());
    EXPECT_TRUE(coversOnlyItsPixels(context.get()));
    for (const ShadowedGroup& group : list) {
        paintWithShadow(context.get(), group.draw, group.shadow, image);
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    return {data, data + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface.get())) * slideHeight};
}

/// Empty when the two images are the same, else how many pixels differ and the first of them.
std::string difference(const std::vector<unsigned char>& actual, const std::vector<unsigned char>& expected) {
    if (actual.size() != expected.size()) return "sizes differ";
    std::size_t count = 0;
    std::string first;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, slideWidth);
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        if (std::memcmp(&actual[i], &expected[i], 4) == 0) continue;
        if (count++ == 0) {
            first = " first at (" + std::to_string(i % std::size_t(stride) / 4) + ", " +
                    std::to_string(i / std::size_t(stride)) + ")";
        }
    }
    return count == 0 ? std::string{} : std::to_string(count) + " pixels differ," + first;
}

TEST(ShadowDrawing, TheCoveredPixelsAreCairosOwnGroupPixels) {
    const CairoSurface picture = checkerPicture();
    const std::vector<ShadowedGroup> list = groups(picture.get());
    for (const ShadowedGroup& group : list) {
        SCOPED_TRACE(group.name);
        EXPECT_EQ(
            difference(drawGroups({group}, GroupImage::coveredPixels), drawGroups({group}, GroupImage::wholeClip)), "");
    }
    // One after another, each over what the others left.
    EXPECT_EQ(difference(drawGroups(list, GroupImage::coveredPixels), drawGroups(list, GroupImage::wholeClip)), "");
}

TEST(ShadowDrawing, AGroupDrawnThroughAGroupOfItsOwnCastsItsShadow) {
    // A translucent stroke with heads is drawn that way; Cairo gives such ink no bounds.
    const auto draw = [](cairo_t* c) {
        cairo_push_group(c);
        cairo_set_source_rgb(c, 0, 0, 1);
        cairo_rectangle(c, 20, 20, 30, 20);
        cairo_fill(c);
        cairo_pop_group_to_source(c);
        cairo_paint_with_alpha(c, 0.5);
    };
    for (const GroupImage image : {GroupImage::coveredPixels, GroupImage::wholeClip}) {
        SCOPED_TRACE(image == GroupImage::coveredPixels ? "covered pixels" : "whole clip");
        CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80));
        CairoContext context(cairo_create(surface.get()));
        cairo_set_source_rgb(context.get(), 1, 1, 1);
        cairo_paint(context.get());
        paintWithShadow(context.get(), draw, {10, 10, 0, LayoutColor{0, 0, 0, 1}}, image);
        cairo_surface_flush(surface.get());
        const auto pixel = [&](int x, int y) {
            const unsigned char* data = cairo_image_surface_get_data(surface.get());
            std::uint32_t value = 0;
            std::memcpy(&value, data + y * cairo_image_surface_get_stride(surface.get()) + x * 4, 4);
            return value;
        };
        EXPECT_EQ(pixel(55, 45), 0xFF7F7F7Fu);  // the shadow alone, as dense as the group, beyond it
        EXPECT_EQ(pixel(25, 25), 0xFF7F7FFFu);  // the half-transparent rectangle over white
        EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);
    }
}

/// Three box blurs as first written: each line gathered and divided sample by sample. The blur
/// must keep giving exactly its pixels.
void referenceBlur(std::vector<unsigned char>& pixels, int width, int height, int stride, double sigma) {
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const double m = (12 * sigma * sigma - 3 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4);
    const long lowerCount = std::lround(m);
    const auto blurLine = [](unsigned char* line, int count, std::ptrdiff_t step, int radius) {
        std::vector<unsigned char> copy(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) copy[static_cast<std::size_t>(i)] = line[i * step];
        const int boxWidth = 2 * radius + 1;
        int sum = 0;
        for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += copy[static_cast<std::size_t>(i)];
        for (int i = 0; i < count; ++i) {
            line[i * step] = static_cast<unsigned char>((sum + boxWidth / 2) / boxWidth);
            if (i + radius + 1 < count) sum += copy[static_cast<std::size_t>(i + radius + 1)];
            if (i - radius >= 0) sum -= copy[static_cast<std::size_t>(i - radius)];
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        const int radius = ((pass < lowerCount ? lower : lower + 2) - 1) / 2;
        if (radius <= 0) continue;
        for (int y = 0; y < height; ++y) blurLine(pixels.data() + std::ptrdiff_t{y} * stride, width, 1, radius);
        for (int x = 0; x < width; ++x) blurLine(pixels.data() + x, height, stride, radius);
    }
}

TEST(ShadowDrawing, TheBlurKeepsItsPixels) {
    struct Case {
        int width;
        int height;
        double sigma;
    };
    // Small and large radii, boxes wider than the image, single rows and columns.
    const Case cases[] = {{37, 23, 0.8}, {64, 48, 6}, {101, 7, 20}, {1, 40, 3}, {40, 1, 3}, {9, 9, 30}, {300, 200, 45}};
    std::uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "×" + std::to_string(c.height) + " σ " + std::to_string(c.sigma));
        const int stride = c.width + 5;
        std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(c.height));
        for (unsigned char& pixel : pixels) {
            seed = seed * 1664525 + 1013904223;
            // Runs of full and empty coverage, as shapes give, and noise between them.
            const std::uint32_t kind = seed >> 30;
            pixel = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<unsigned char>(seed >> 12);
        }
        std::vector<unsigned char> expected = pixels;
        referenceBlur(expected, c.width, c.height, stride, c.sigma);
        blurAlpha(pixels.data(), c.width, c.height, stride, c.sigma);
        EXPECT_EQ(pixels, expected);
    }
}

TEST(ShadowDrawing, OnlyPlainImagesClippedToWholePixelsFromTheOriginCoverTheirPixelsOnly) {
    struct Case {
        std::string name;
        cairo_format_t format;
        double deviceOffset;
        cairo_rectangle_t clip;
        bool covers;
    };
    const Case cases[] = {
        {"a slide", CAIRO_FORMAT_ARGB32, 0, {0, 0, 40, 30}, true},
        {"clipped past its edges", CAIRO_FORMAT_ARGB32, 0, {0, 0, 40.5, 31}, true},
        {"without alpha", CAIRO_FORMAT_RGB24, 0, {0, 0, 40, 30}, false},
        {"shifted by a device offset", CAIRO_FORMAT_ARGB32, 2, {0, 0, 40, 30}, false},
        {"clipped between pixels", CAIRO_FORMAT_ARGB32, 0, {0, 0, 20.5, 30}, false},
        {"clipped away from the origin", CAIRO_FORMAT_ARGB32, 0, {3, 0, 20, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CairoSurface surface(cairo_image_surface_create(c.format, 40, 30));
        cairo_surface_set_device_offset(surface.get(), c.deviceOffset, 0);
        CairoContext context(cairo_create(surface.get()));
        cairo_scale(context.get(), 2, 2);
        cairo_rectangle(context.get(), c.clip.x / 2, c.clip.y / 2, c.clip.width / 2, c.clip.height / 2);
        cairo_clip(context.get());
        EXPECT_EQ(coversOnlyItsPixels(context.get()), c.covers);
    }
    CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    CairoContext onRecording(cairo_create(recording.get()));
    EXPECT_FALSE(coversOnlyItsPixels(onRecording.get()));
}

}  // namespace
