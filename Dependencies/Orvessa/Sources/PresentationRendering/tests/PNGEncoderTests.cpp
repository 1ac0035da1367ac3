#include <png.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ImageDecoders.hpp"
#include "PNGEncoder.hpp"

namespace {

using namespace Orvessa::PresentationRendering;

struct Straight {
    std::uint8_t red, green, blue, alpha;
    bool operator==(const Straight&) const = default;
};

// A busy picture that repeats now and then, so the compressed data refers back
// across row groups. Partly transparent pictures use alphas whose premultiplied
// colours are exact, so the straight colours written must come back unchanged.
Straight busyPixelAt(int x, int y, bool transparent) {
    const int source = (y % 5 == 0) ? y % 37 : y;
    std::uint32_t hash = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(source) * 40503u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    auto channel = [&](int shift) { return static_cast<std::uint8_t>(hash >> shift); };
    if (!transparent) return {channel(0), channel(8), channel(16), 255};
    switch (hash >> 30) {
        case 0:
            return {0, 0, 0, 0};
        case 1:
            return {static_cast<std::uint8_t>(channel(0) % 52 * 5), static_cast<std::uint8_t>(channel(8) % 52 * 5), 0,
                    51};
        case 2:
            return {static_cast<std::uint8_t>(channel(0) % 86 * 3), 0, static_cast<std::uint8_t>(channel(16) % 86 * 3),
                    85};
        default:
            return {channel(0), channel(8), channel(16), 255};
    }
}

// Bands of flat colour, of busy pixels and of busy pixels in pairs, so that row
// groups coded in different ways meet inside one image.
Straight bandedPixelAt(int x, int y, bool transparent) {
    switch (y / 50 % 3) {
        case 0:
            return busyPixelAt(0, y / 50, transparent);
        case 1:
            return busyPixelAt(x, y, transparent);
        default:
            return busyPixelAt(x / 2, y, transparent);
    }
}

Straight pixelAt(int x, int y, bool transparent, bool banded) {
    return banded ? bandedPixelAt(x, y, transparent) : busyPixelAt(x, y, transparent);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface makeSurface(int width, int height, bool transparent, bool banded = false) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const Straight p = pixelAt(x, y, transparent, banded);
            auto premultiply = [&](unsigned c) { return c * p.alpha / 255; };  // exact for the alphas chosen
            row[x] = std::uint32_t{p.alpha} << 24 | premultiply(p.red) << 16 | premultiply(p.green) << 8 |
                     premultiply(p.blue);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::uint32_t pixelOf(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
}

struct EncodeCase {
    const char* name;
    int width;
    int height;
    bool transparent;
    bool banded = false;
};

// Sizes around the row groups the encoder deflates apart: a single pixel, one
// row, rows so wide that a group holds two of them, a slide-sized photo, a tall
// picture whose last group is shorter than the rest, and slides where groups of
// flat colour and of photograph follow one another.
const EncodeCase encodeCases[] = {
    {"OnePixel", 1, 1, false},
    {"OneTransparentPixel", 1, 1, true},
    {"OneRow", 4000, 1, false},
    {"SmallTransparent", 17, 3, true},
    {"WideRowsOddCount", 32000, 5, false},
    {"WideTransparentRows", 32000, 5, true},
    {"SlidePhoto", 1280, 720, false},
    {"TallTransparent", 300, 1001, true},
    {"FlatAndPhotoBands", 1280, 720, false, true},
    {"TransparentFlatAndPhotoBands", 1280, 720, true, true},
};

class PNGEncoderRoundTrip : public testing::TestWithParam<EncodeCase> {};

TEST_P(PNGEncoderRoundTrip, DecodersGiveBackEveryPixel) {
    const EncodeCase& c = GetParam();
    const Surface surface = makeSurface(c.width, c.height, c.transparent, c.banded);
    const std::optional<std::vector<std::uint8_t>> png = encodePNG(surface.get());
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 33u);
    EXPECT_TRUE(hasPNGSignature(*png));
    EXPECT_EQ((*png)[25], c.transparent ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);

    // libpng checks every chunk's CRC and the stream's checksum as it reads.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size())) << image.message;
    ASSERT_EQ(image.width, static_cast<png_uint_32>(c.width));
    ASSERT_EQ(image.height, static_cast<png_uint_32>(c.height));
    image.format = PNG_FORMAT_RGBA;
    std::vector<Straight> straight(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, straight.data(), 0, nullptr)) << image.message;
    const std::optional<RasterImage> decoded = decodePNG(*png, std::max(c.width, c.height));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), c.width);
    ASSERT_EQ(decoded->height(), c.height);
    cairo_surface_flush(decoded->surface());

    int mismatches = 0;
    for (int y = 0; y < c.height && mismatches < 5; ++y) {
        for (int x = 0; x < c.width && mismatches < 5; ++x) {
            const Straight read =
                straight[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)];
            const bool same = read == pixelAt(x, y, c.transparent, c.banded) &&
                              pixelOf(decoded->surface(), x, y) == pixelOf(surface.get(), x, y);
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PNGEncoderRoundTrip, testing::ValuesIn(encodeCases),
                         [](const testing::TestParamInfo<EncodeCase>& param) { return std::string(param.param.name); });

TEST(PNGEncoder, WritesTheSameBytesEveryTime) {
    // The image is deflated in pieces at once; the pieces must not depend on which finished first.
    const Surface surface = makeSurface(1280, 720, false);
    const auto first = encodePNG(surface.get());
    ASSERT_TRUE(first);
    for (int run = 0; run < 3; ++run) EXPECT_EQ(encodePNG(surface.get()), first);
}

TEST(PNGEncoder, WritesTheBytesItAlwaysWrote) {
    // Slide previews are compared byte for byte with earlier ones: a change in how the
    // rows are filtered or fed to deflate must not change a single byte written.
    struct Expected {
        EncodeCase image;
        std::size_t size;
        std::uint32_t crc;
    };
    const Expected cases[] = {
        {{"FlatAndPhotoBands", 1280, 720, false, true}, 1831636, 41257279u},
        {{"TransparentFlatAndPhotoBands", 1280, 720, true, true}, 2037463, 3597632269u},
        {{"WideTransparentRows", 32000, 5, true}, 515508, 2985868440u},
        {{"TallTransparent", 300, 1001, true}, 1015321, 1253258455u},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.image.name);
        const Surface surface =
            makeSurface(expected.image.width, expected.image.height, expected.image.transparent, expected.image.banded);
        const auto png = encodePNG(surface.get());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->size(), expected.size);
        EXPECT_EQ(crc32(0L, png->data(), static_cast<uInt>(png->size())), expected.crc);
    }
}

TEST(PNGEncoder, ASurfaceHandedOverGivesTheSameBytes) {
    // Releasing the pixels early must not change what is written, opaque or not.
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        const Surface kept = makeSurface(1280, 720, transparent, true);
        Surface handedOver = makeSurface(1280, 720, transparent, true);
        const auto expected = encodePNG(kept.get());
        ASSERT_TRUE(expected);
        EXPECT_EQ(encodePNG(CairoSurface(handedOver.release())), expected);
    }
}

}  // namespace
