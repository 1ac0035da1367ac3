// The slide renderer's costs: a picture far over the pixel cap must be refused
// from its header with almost no memory; a large picture decodes row by row
// into its thumbnail; a 1280 × 720 slide with shadows, a gradient and pictures;
// a 1280 × 720 slide filled by a photo-like picture, whose cost is mostly the
// output PNG's deflate (run in parallel, so it is timed on the wall clock).
// The refusal's peak memory is the growth of the process's maximum resident
// size, so it runs first, before anything large was ever allocated.

#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;
using Bytes = std::vector<std::uint8_t>;

long peakResidentKB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    auto u32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    u32(static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    u32(static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

/// A 60000 × 60000 RGBA PNG: a valid header and the compressed first rows of zeros.
Bytes hugePNG() {
    constexpr std::uint32_t side = 60000;
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(side >> shift));
    header.insert(header.end(), header.begin(), header.end());
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    const Bytes rows(std::size_t{side} * 4 * 16 + 16, 0);
    Bytes compressed(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = static_cast<uLongf>(compressed.size());
    compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    compressed.resize(size);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

Bytes pngOf(cairo_surface_t* surface) {
    Bytes png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<Bytes*>(out)->insert(static_cast<Bytes*>(out)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

Bytes checkerPNG(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    for (int y = 0; y < height; y += 250) {
        for (int x = (y / 250 % 2) * 250; x < width; x += 500) cairo_rectangle(context, x, y, 250, 250);
    }
    cairo_set_source_rgb(context, 0.1, 0.5, 0.4);
    cairo_fill(context);
    cairo_destroy(context);
    Bytes png = pngOf(surface);
    cairo_surface_destroy(surface);
    return png;
}

/// Smooth gradients under fine grain, like a photograph: little for deflate to find.
Bytes photoPNG(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t grain = seed >> 28;
            const std::uint32_t red = (x * 200 / width + grain) & 0xFF;
            const std::uint32_t green = (y * 200 / height + (seed >> 24 & 0xF)) & 0xFF;
            const std::uint32_t blue = ((x + y) * 100 / (width + height) + (seed >> 20 & 0xF)) & 0xFF;
            row[x] = 0xFF000000u | red << 16 | green << 8 | blue;
        }
    }
    cairo_surface_mark_dirty(surface);
    Bytes png = pngOf(surface);
    cairo_surface_destroy(surface);
    return png;
}

void refuseHugePicture(benchmark::State& state) {
    const Bytes png = hugePNG();
    const long before = peakResidentKB();
    for (auto _ : state) {
        auto image = RasterImage::decode(png);
        if (image) state.SkipWithError("a 60000 x 60000 picture was decoded");
        benchmark::DoNotOptimize(image);
    }
    state.counters["peakGrowthKB"] = static_cast<double>(peakResidentKB() - before);
}

void decodeLargePicture(benchmark::State& state) {
    const Bytes png = checkerPNG(6000, 4000);
    for (auto _ : state) {
        auto image = RasterImage::decode(png);
        if (!image || image->width() != RasterImage::maxThumbnailSize) state.SkipWithError("not decoded to 4096");
        benchmark::DoNotOptimize(image);
    }
}

void renderSlide(benchmark::State& state) {
    const Assets assets{{"picture", SharedBytes(checkerPNG(1200, 800))}};
    LayoutSlide slide;
    slide.id = "s";
    slide.size = {960, 540};
    slide.backgroundGradient =
        LayoutGradient{{{0, LayoutColor::white}, {1, LayoutColor{0.8, 0.85, 0.95, 1}}}, 90, false};
    for (int i = 0; i < 20; ++i) {
        LayoutNode node;
        node.id = node.sourceElementID = "n" + std::to_string(i);
        node.size = {120, 80};
        node.transform = LayoutTransform::translation(40 + (i % 5) * 180, 30 + (i / 5) * 120);
        node.content = i % 4 == 0 ? LayoutContent::image("picture", "") : LayoutContent::shape(LayoutShape::ellipse);
        node.fill = LayoutColor{0.9, 0.4, 0.2, 1};
        node.stroke = LayoutStroke{.color = LayoutColor::black, .width = 1.5};
        if (i % 3 == 0) node.shadow = LayoutShadow{4, 4, 8, LayoutColor{0, 0, 0, 0.4}};
        slide.nodes.push_back(node);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SlideRenderer::png(slide, assets, 1280.0 / 960, {TextLayoutPolicy::preserveLayout}));
    }
}

void renderPhotoSlide(benchmark::State& state) {
    const Assets assets{{"photo", SharedBytes(photoPNG(1280, 720))}};
    LayoutSlide slide;
    slide.id = "s";
    slide.size = {960, 540};
    LayoutNode node;
    node.id = node.sourceElementID = "photo";
    node.size = slide.size;
    node.content = LayoutContent::image("photo", "");
    slide.nodes.push_back(node);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SlideRenderer::png(slide, assets, 1280.0 / 960, {TextLayoutPolicy::preserveLayout}));
    }
}

}  // namespace

BENCHMARK(refuseHugePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeLargePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(renderSlide)->Unit(benchmark::kMillisecond);
BENCHMARK(renderPhotoSlide)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
