/*
 * Checks how RasterImage turns PNG and JPEG bytes into pixels: colour types, scaling, EXIF
 * turning, size limits and damaged input. The tests build their files in memory with
 * RenderFixtures, except for two damaged photographs read from the source tree, then decode them
 * and compare sizes and sampled colours. PixelDownscaler, DownscalerFeed and readExifOrientation
 * are also driven directly. Most pictures are four coloured quadrants, so four samples in a fixed
 * order show both the colours and which way up the picture is.
 */
#include <Orvessa/PresentationRendering/RasterImage.hpp>

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include "DownscalerFeed.hpp"
#include "ExifOrientation.hpp"
#include "PixelDownscaler.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using RenderFixtures::near;
using RenderFixtures::Pixels;
using RenderFixtures::quadrantsOf;
using RenderFixtures::RGBA;

// The pixels are copied out of the surface, so the result stays valid after the image is gone.
Pixels pixelsOf(const RasterImage& image) {
    return Pixels::fromSurface(image.surface());
}

/// Colours at the centres of the four quadrants: top-left, top-right, bottom-left, bottom-right.
std::array<RGBA, 4> quadrantCentres(const Pixels& p) {
    // A 16 × 8 picture is sampled at (4, 2), (12, 2), (4, 6) and (12, 6), clear of the colour
    // borders at x = 8 and y = 4, where scaling or JPEG compression mixes neighbours.
    const int w = p.width();
    const int h = p.height();
    return {p.at(w / 4, h / 4), p.at(3 * w / 4, h / 4), p.at(w / 4, 3 * h / 4), p.at(3 * w / 4, 3 * h / 4)};
}

using RenderFixtures::blue;
using RenderFixtures::green;
using RenderFixtures::red;
using RenderFixtures::white;

// PNG is lossless and the quadrant colours use only the values 0 and 255, so the comparison is
// exact. The palette case works because the fixture's palette holds just these four colours.
TEST(RasterImage, DecodesEveryPNGColourTypeToTheSamePixels) {
    const struct {
        const char* name;
        RenderFixtures::PNGOptions options;
    } cases[] = {
        {"RGBA", {}},
        {"RGB", {.colorType = PNG_COLOR_TYPE_RGB}},
        {"RGBA 16-bit", {.bitDepth = 16}},
        {"palette", {.colorType = PNG_COLOR_TYPE_PALETTE}},
        {"interlaced", {.interlaced = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = RasterImage::decode(RenderFixtures::pngFile(16, 8, quadrantsOf(16, 8), c.options));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 16);
        EXPECT_EQ(image->height(), 8);
        EXPECT_EQ(quadrantCentres(pixelsOf(*image)), (std::array{red, green, blue, white}));
    }
}

TEST(RasterImage, GreyAndTranslucentPNGPixelsKeepTheirValues) {
    // Grey rises from 0 to 240 while alpha falls from 255 to 15, so the brightest pixel is also
    // the faintest. Surfaces hold premultiplied bytes: at x = 15, 240 × 15 / 255 is stored as 14,
    // and undoing that gives 238. This loss is why the comparison allows a difference of 2.
    auto grey = [](int x, int) { return RGBA{x * 16, x * 16, x * 16, 255 - x * 16}; };
    const auto greyAlpha =
        RasterImage::decode(RenderFixtures::pngFile(16, 1, grey, {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA}));
    ASSERT_TRUE(greyAlpha);
    for (int x : {0, 5, 15}) {
        EXPECT_TRUE(near(pixelsOf(*greyAlpha).at(x, 0), grey(x, 0), 2)) << x;
    }
    const auto opaqueGrey =
        RasterImage::decode(RenderFixtures::pngFile(16, 1, grey, {.colorType = PNG_COLOR_TYPE_GRAY}));
    ASSERT_TRUE(opaqueGrey);
    // The plain grey type stores no alpha, so the 175 that the pattern gives at x = 5 is dropped
    // and the pixel comes back opaque.
    EXPECT_EQ(pixelsOf(*opaqueGrey).at(5, 0), (RGBA{80, 80, 80, 255}));
}

TEST(RasterImage, ScalesDownByAveragingToTheLongerSide) {
    // The limit applies to the longer side: 400 becomes 40 and 200 follows to 20. The borders at
    // 200 and 100 fall exactly between output pixels, so no output pixel mixes two colours and the
    // check can be exact.
    const auto png = RasterImage::decode(RenderFixtures::pngFile(400, 200, quadrantsOf(400, 200)), 40);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 40);
    EXPECT_EQ(png->height(), 20);
    EXPECT_EQ(quadrantCentres(pixelsOf(*png)), (std::array{red, green, blue, white}));

    // A one-pixel stripe pattern averages to grey rather than picking stripes.
    auto stripes = [](int x, int) { return x % 2 == 0 ? RGBA{0, 0, 0} : RGBA{255, 255, 255}; };
    // From 64 to 16 columns, each output pixel covers four columns, two black and two white. Their
    // mean is 127.5, so the tolerance of 1 accepts rounding either way.
    const auto averaged = RasterImage::decode(RenderFixtures::pngFile(64, 4, stripes), 16);
    ASSERT_TRUE(averaged);
    EXPECT_TRUE(near(pixelsOf(*averaged).at(7, 0), {128, 128, 128}, 1));

    // The JPEG road reduces in the DCT first, then averages the rest.
    const auto jpeg = RasterImage::decode(RenderFixtures::jpegFile(1000, 500, quadrantsOf(1000, 500)), 300);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 300);
    EXPECT_EQ(jpeg->height(), 150);
    const auto centres = quadrantCentres(pixelsOf(*jpeg));
    // JPEG is lossy, so the colours are compared with a tolerance where the PNG above is compared
    // exactly.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(centres[i], std::array{red, green, blue, white}[i], 12)) << i;
    }
}

// The expected value of each output pixel is worked out here the slow way, by visiting all stored
// pixels and keeping those that belong to it. The result must match the downscaler's bit for bit,
// so its rounding is part of what is tested.
TEST(PixelDownscaler, EachOutputPixelIsTheRoundedMeanOfItsPremultipliedPixels) {
    // Ratios giving output pixels of one to a few stored pixels, and of thousands.
    const struct {
        std::uint32_t width, height;
        int maxSize;
    } cases[] = {{37, 23, 16}, {300, 200, 128}, {1000, 7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A value computed from position and channel alone. The loop that feeds the rows and the
        // loop that checks the output call it separately and get the same numbers, so no copy of
        // the picture is kept. The unsigned arithmetic wraps by definition.
        auto channel = [](std::uint32_t x, std::uint32_t y, std::uint32_t k) {
            std::uint32_t hash = (x * 2654435761u) ^ (y * 40503u) ^ (k * 97u);
            hash ^= hash >> 15;
            hash *= 0x2c1b3c6dU;
            return (hash >> 11) & 0xFF;
        };
        // Opaque, transparent and translucent pixels in turn.
        auto alphaAt = [&](std::uint32_t x, std::uint32_t y) {
            // Along a row the three kinds alternate, so output pixels that cover several stored
            // ones mix them. Only the translucent kind takes its alpha from the hash, as channel
            // 3.
            const std::uint32_t kind = (x + y) % 3;
            return kind == 0 ? 255u : kind == 1 ? 0u : channel(x, y, 3);
        };
        PixelDownscaler downscaler(c.width, c.height, c.maxSize, ExifOrientation::upright);
        ASSERT_TRUE(downscaler.isReady());
        std::vector<std::uint8_t> row(c.width * 4);
        for (std::uint32_t y = 0; y < c.height; ++y) {
            for (std::uint32_t x = 0; x < c.width; ++x) {
                // Rows go in as RGBA bytes with the colour not yet multiplied by alpha; the
                // expected sums below do that multiplication themselves.
                for (std::uint32_t k = 0; k < 3; ++k) row[x * 4 + k] = static_cast<std::uint8_t>(channel(x, y, k));
                row[x * 4 + 3] = static_cast<std::uint8_t>(alphaAt(x, y));
            }
            downscaler.addRow(row.data());
        }
        const std::optional<RasterImage> image = downscaler.finish();
        ASSERT_TRUE(image);
        const auto outWidth = static_cast<std::uint32_t>(image->width());
        const auto outHeight = static_cast<std::uint32_t>(image->height());
        // Cairo requires a flush before the pixel memory is read directly, so that pending drawing
        // has reached it.
        cairo_surface_flush(image->surface());
        const unsigned char* data = cairo_image_surface_get_data(image->surface());
        const int stride = cairo_image_surface_get_stride(image->surface());
        // Both loops stop after five mismatches, so one systematic error does not flood the log
        // with a message for each pixel.
        int mismatches = 0;
        for (std::uint32_t oy = 0; oy < outHeight && mismatches < 5; ++oy) {
            for (std::uint32_t ox = 0; ox < outWidth && mismatches < 5; ++ox) {
                std::uint64_t sums[4] = {}, count = 0;
                for (std::uint32_t y = 0; y < c.height; ++y) {
                    // A stored row y belongs to output row y × outHeight / height, rounded down.
                    // The product is taken in 64 bits so that it cannot wrap.
                    if (std::uint64_t{y} * outHeight / c.height != oy) continue;
                    for (std::uint32_t x = 0; x < c.width; ++x) {
                        // The same rule for columns. With 1000 columns going to 3, columns 0 to
                        // 333 belong to the first, 334 to 666 to the second and 667 to 999 to the
                        // third, so each stored column counts exactly once.
                        if (std::uint64_t{x} * outWidth / c.width != ox) continue;
                        const std::uint32_t alpha = alphaAt(x, y);
                        // Each pixel is premultiplied and rounded before it is summed. Summing
                        // first and rounding once would give slightly different means and fail the
                        // exact comparison.
                        for (std::uint32_t k = 0; k < 3; ++k) sums[k] += (channel(x, y, k) * alpha + 127) / 255;
                        sums[3] += alpha;
                        ++count;
                    }
                }
                // Adding half the count before dividing rounds to the nearest whole number, halves
                // upwards: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
                auto mean = [&](int k) { return static_cast<std::uint32_t>((sums[k] + count / 2) / count); };
                // Cairo's ARGB32 pixel is one native 32-bit word with alpha in the top byte, then
                // red, green and blue.
                const std::uint32_t expected = mean(3) << 24 | mean(0) << 16 | mean(1) << 8 | mean(2);
                // The stride is in bytes, so the row offset is added before the pointer is cast to
                // 32-bit pixels.
                const std::uint32_t actual =
                    reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(oy) * stride)[ox];
                if (actual != expected) {
                    ++mismatches;
                    ADD_FAILURE() << "output pixel (" << ox << ", " << oy << ") is " << std::hex << actual << ", not "
                                  << expected;
                }
            }
        }
    }
}

TEST(DownscalerFeed, RowsReachTheDownscalerWholeAndInOrderWhoeverAveragesThem) {
    // Heights around the feed's batches of rows; more feeds at once than the pool has workers,
    // so some decoding threads find no worker to average for them.
    const struct {
        std::uint32_t width, height;
        int maxSize;
    } cases[] = {{300, 203, 120}, {37, 16, 37}, {5, 1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::size_t rowBytes = std::size_t{c.width} * 4;
        std::vector<std::uint8_t> rows(rowBytes * c.height);
        // Arbitrary but repeatable bytes, so that a lost, repeated or swapped row shows up in the
        // averages.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        PixelDownscaler direct(c.width, c.height, c.maxSize, ExifOrientation::upright);
        // The reference result: the same rows given straight to a downscaler on this thread, with
        // no feed in between.
        for (std::uint32_t y = 0; y < c.height; ++y) direct.addRow(rows.data() + y * rowBytes);
        // The image returned by finish() lives only until the end of this statement, so its pixels
        // are copied into the vector here.
        const std::vector<std::uint32_t> expected =
            RenderFixtures::Pixels::fromSurface(direct.finish()->surface()).argb();

        const std::size_t feeds = 2 * Platform::ThreadPool::shared().threadCount() + 1;
        // Each task has its own downscaler and feed; the rows and the expected pixels are shared
        // but only read. A task returns a bool because the ASSERT macros need a function returning
        // void, and the results are then counted on the test's own thread.
        const std::vector<bool> same = Platform::TaskGroup::map<bool>(feeds, [&](std::size_t) {
            PixelDownscaler downscaler(c.width, c.height, c.maxSize, ExifOrientation::upright);
            {
                // The inner block ends the feed before the downscaler is asked for its image.
                // feed.finish() follows the last row, so the image is taken only once all the rows
                // have been handed on.
                DownscalerFeed feed(downscaler, rowBytes);
                // nextRow() gives the place to write one row, which is filled completely before
                // the next one is requested.
                for (std::uint32_t y = 0; y < c.height; ++y)
                    std::copy_n(rows.data() + y * rowBytes, rowBytes, feed.nextRow());
                feed.finish();
            }
            const std::optional<RasterImage> image = downscaler.finish();
            return image && RenderFixtures::Pixels::fromSurface(image->surface()).argb() == expected;
        });
        EXPECT_EQ(std::count(same.begin(), same.end(), true), static_cast<std::ptrdiff_t>(feeds));
    }
}

TEST(RasterImage, AJPEGDrawnSmallIsDecodedOnlyAsLargeAsItIsDrawn) {
    const auto stored = RenderFixtures::jpegFile(1000, 500, quadrantsOf(1000, 500));
    const auto turned = RenderFixtures::jpegFile(1000, 500, quadrantsOf(1000, 500), 6);  // upright 500 × 1000
    // Sizes are rounded up: a drawn width of 100.2 needs 101 pixels, and half of that, 50.5,
    // becomes 51 rows. For 200 × 10 the width needs a fifth of the picture and the height a
    // fiftieth, so the fifth is used and gives 200 × 100.
    const struct {
        const std::vector<std::uint8_t>* file;
        double drawnWidth;
        double drawnHeight;
        int width;
        int height;
    } cases[] = {
        {&stored, 200, 100, 200, 100},   {&stored, 200, 10, 200, 100},      // stretched: the wider need wins
        {&stored, 100.2, 50, 101, 51},                                      // never below the drawn size
        {&stored, 1000, 500, 1000, 500}, {&stored, 3000, 1500, 1000, 500},  // never enlarged
        {&stored, 0, 0, 1, 1},           {&turned, 100, 200, 100, 200},     // the need is that of the upright picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawnWidth << " x " << c.drawnHeight);
        const auto image = RasterImage::decodeForDrawing(*c.file, c.drawnWidth, c.drawnHeight);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
    }
    const auto small = RasterImage::decodeForDrawing(turned, 100, 200);
    const auto centres = quadrantCentres(pixelsOf(*small));
    // Orientation 6 turns the stored picture a quarter clockwise, so the colours must come out in
    // turned order even when the decoder has also reduced the size.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(centres[i], std::array{blue, red, white, green}[i], 12)) << i;
    }
    // Other pictures are decoded whole, whatever size they are drawn at.
    const auto png = RasterImage::decodeForDrawing(RenderFixtures::pngFile(400, 200, quadrantsOf(400, 200)), 40, 20);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 400);
}

TEST(RasterImage, TurnsPicturesUprightByTheirEXIFOrientation) {
    // Stored: red top-left, green top-right, blue bottom-left, white bottom-right, 32 × 16.
    const struct {
        // Orientations 5 to 8 swap the sides, so 32 × 16 becomes 16 × 32. For 6, a quarter turn
        // clockwise, the stored bottom-left blue moves to the top-left, red to the top-right,
        // white to the bottom-left and green to the bottom-right.
        int orientation;
        int width;
        int height;
        std::array<RGBA, 4> upright;
    } cases[] = {
        {1, 32, 16, {red, green, blue, white}}, {2, 32, 16, {green, red, white, blue}},
        {3, 32, 16, {white, blue, green, red}}, {4, 32, 16, {blue, white, red, green}},
        {5, 16, 32, {red, blue, green, white}}, {6, 16, 32, {blue, red, white, green}},
        {7, 16, 32, {white, green, blue, red}}, {8, 16, 32, {green, white, red, blue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const auto jpeg = RasterImage::decode(RenderFixtures::jpegFile(32, 16, quadrantsOf(32, 16), c.orientation));
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(jpeg->width(), c.width);
        EXPECT_EQ(jpeg->height(), c.height);
        const auto centres = quadrantCentres(pixelsOf(*jpeg));
        for (std::size_t i = 0; i < 4; ++i) {
            // With libjpeg's default chroma subsampling one chroma block covers 16 × 16 pixels. In
            // a picture 16 pixels high it straddles the border at y = 8, so colours come back less
            // exactly and the tolerance is wider than elsewhere.
            EXPECT_TRUE(near(centres[i], c.upright[i], 24)) << i << ": " << RenderFixtures::describe(centres[i]);
        }
    }
    // The same turn must apply to a PNG, whose orientation comes from its eXIf chunk.
    const auto png = RasterImage::decode(RenderFixtures::pngFile(32, 16, quadrantsOf(32, 16), {.exifOrientation = 6}));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 16);
    EXPECT_EQ(quadrantCentres(pixelsOf(*png)), (std::array{blue, red, white, green}));
}

// A picture of megabytes is decoded into memory of its own rather than Cairo's: every row
// lands whole and in place, upright or turned, up to its last pixel.
TEST(RasterImage, APictureOfMegabytesDecodesIntoTheSamePixels) {
    constexpr int width = 1024;
    constexpr int height = 600;  // 2.4 MB decoded
    for (const std::optional<int> orientation : {std::optional<int>{}, std::optional<int>{6}}) {
        SCOPED_TRACE(orientation ? "turned" : "upright");
        const auto png = RasterImage::decode(
            RenderFixtures::pngFile(width, height, quadrantsOf(width, height), {.exifOrientation = orientation}));
        ASSERT_TRUE(png);
        const Pixels pixels = pixelsOf(*png);
        EXPECT_EQ(pixels.width(), orientation ? height : width);
        EXPECT_EQ(quadrantCentres(pixels),
                  orientation ? (std::array{blue, red, white, green}) : (std::array{red, green, blue, white}));
        // The far corners show a shift of even one row or column at the edge. After the turn the
        // first pixel is the stored bottom-left, blue, and the last one is the stored top-right,
        // green.
        EXPECT_EQ(pixels.at(0, 0), orientation ? blue : red);
        EXPECT_EQ(pixels.at(pixels.width() - 1, pixels.height() - 1), orientation ? green : white);
    }
}

TEST(ExifOrientation, ReadsBothByteOrdersAndTreatsDamageAsUpright) {
    EXPECT_EQ(readExifOrientation(RenderFixtures::exifBlock(6, true)), ExifOrientation::turnedRight);
    EXPECT_EQ(readExifOrientation(RenderFixtures::exifBlock(8, false)), ExifOrientation::turnedLeft);
    // JPEG files put these six bytes before the EXIF block. The reader must accept the block with
    // them as well as without.
    std::vector<std::uint8_t> prefixed{'E', 'x', 'i', 'f', 0, 0};
    const auto block = RenderFixtures::exifBlock(3, false);
    prefixed.insert(prefixed.end(), block.begin(), block.end());
    EXPECT_EQ(readExifOrientation(prefixed), ExifOrientation::upsideDown);

    // Starts from a sound little-endian block with orientation 6. A result of turnedRight
    // therefore means that the value was still read, and upright that the reader fell back.
    auto damaged = [&](auto change) {
        auto bytes = RenderFixtures::exifBlock(6, false);
        change(bytes);
        return readExifOrientation(bytes);
    };
    // Byte 18 is the low byte of the value: 8 bytes of header, 2 of entry count, then 8 into the
    // entry. Orientations run from 1 to 8, so 9 is refused.
    EXPECT_EQ(damaged([](auto& b) { b[8 + 2 + 8] = 9; }), ExifOrientation::upright) << "value 9";
    // The count claims 200 entries where there is one, but that one lies wholly inside the block
    // and is still used.
    EXPECT_EQ(damaged([](auto& b) { b[8] = 200; }), ExifOrientation::turnedRight) << "a count past the end";
    EXPECT_EQ(damaged([](auto& b) { b[8] = 200, b[10] = 0x13; }), ExifOrientation::upright) << "no tag before the end";
    // The offset of the directory becomes 240 in a block of 26 bytes.
    EXPECT_EQ(damaged([](auto& b) { b[4] = 0xF0; }), ExifOrientation::upright) << "directory past the end";
    // The entry starts at byte 10 and its value at byte 18, so 15 bytes keep the tag but lose the
    // value.
    EXPECT_EQ(damaged([](auto& b) { b.resize(15); }), ExifOrientation::upright) << "cut inside the entry";
    EXPECT_EQ(damaged([](auto& b) { b[0] = 'X'; }), ExifOrientation::upright) << "no byte-order mark";
    EXPECT_EQ(readExifOrientation({}), ExifOrientation::upright);
}

TEST(RasterImage, RefusesPicturesOverThePixelCapFromTheirHeader) {
    EXPECT_FALSE(RasterImage::decode(RenderFixtures::pngHeaderOnly(60000, 60000)));
    EXPECT_FALSE(RasterImage::decode(RenderFixtures::pngHeaderOnly(8192, 8193)));
    EXPECT_FALSE(RasterImage::decode(RenderFixtures::jpegClaiming(60000, 60000)));
    EXPECT_FALSE(RasterImage::decode(RenderFixtures::jpegClaiming(8193, 8192)));
    // Two limits show in this table. 8192 × 8192 is 67,108,864 pixels and passes, while one more
    // row fails; a side of 65,535 passes, while 65,536 fails even with a single pixel across. A
    // side of zero is refused too.
    const struct {
        std::uint64_t width;
        std::uint64_t height;
        bool accepted;
    } cases[] = {
        {8192, 8192, true}, {8192, 8193, false}, {65535, 1024, true},   {65536, 1, false},
        {1, 65536, false},  {0, 10, false},      {60000, 60000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelDownscaler::accepts(c.width, c.height), c.accepted) << c.width << " x " << c.height;
    }
}

// Two damaged CMYK photographs the fuzzer found slow (kept among its seeds): each is
// decoded to the longer side it may have, its missing data filled in.
TEST(RasterImage, LargeDamagedCMYKPicturesDecodeScaledToTheirShape) {
    // The photographs are read from the source tree, so the test is skipped where the variable
    // does not say where that is.
    const char* source = std::getenv("TAVOLIN_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "TAVOLIN_SOURCE_DIR is not set";
    struct Case {
        const char* file;
        int width;
        int height;
    };
    for (const Case& c : {Case{"cmyk-large-damaged.jpg", 2050, 2558}, Case{"cmyk-wide-damaged.jpg", 6400, 2050}}) {
        SCOPED_TRACE(c.file);
        const auto bytes = Platform::readFile(std::filesystem::path(source) / "fuzz/corpus/RasterImageFuzz" / c.file);
        const auto image = RasterImage::decode(bytes);
        ASSERT_TRUE(image);
        // The longer side is brought down to maxThumbnailSize, and the min keeps smaller pictures
        // from being enlarged. One pixel of tolerance covers the rounding of either side.
        const double scale = std::min(1.0, double(RasterImage::maxThumbnailSize) / std::max(c.width, c.height));
        EXPECT_NEAR(image->width(), c.width * scale, 1.0);
        EXPECT_NEAR(image->height(), c.height * scale, 1.0);
    }
}

TEST(RasterImage, DamagedOrForeignBytesGiveNoImage) {
    const auto png = RenderFixtures::pngFile(16, 16, quadrantsOf(16, 16));
    const auto jpeg = RenderFixtures::jpegFile(16, 16, quadrantsOf(16, 16));
    // Both helpers take the bytes by value and so change a copy; the sound files stay whole for
    // the other cases.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        bytes[at] ^= 0xFF;
        return bytes;
    };
    // Byte 29 is the first of the IHDR checksum: 8 of signature, 4 of length, 4 of type and 13 of
    // data come before it. Cutting 20 bytes off the PNG removes the 12-byte end chunk and the last
    // 8 bytes of the pixel chunk.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}},
        {"PNG signature only", cut(png, 8)},
        {"PNG header only", RenderFixtures::pngHeaderOnly(16, 16)},
        {"PNG cut in its pixels", cut(png, png.size() - 20)},
        {"PNG header CRC broken", flipped(png, 29)},
        {"JPEG markers only", cut(jpeg, 4)},
        {"JPEG cut in its header", cut(jpeg, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RasterImage::decode(c.bytes));
    }
}

TEST(RasterImage, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnythingIsReserved) {
    // Found by fuzzing: an eXIf chunk claiming 1.7 GB made libpng reserve it all.
    auto file = RenderFixtures::pngFile(5, 5, quadrantsOf(5, 5), {.colorType = 2, .exifOrientation = 6});
    // The unchanged file must decode, so that the refusal below can only come from the altered
    // length.
    ASSERT_TRUE(RasterImage::decode(file));
    const auto exif = std::search(file.begin(), file.end(), std::begin("eXIf"), std::end("eXIf") - 1);
    ASSERT_NE(exif, file.end());
    const std::uint8_t huge[] = {0x65, 0x58, 0x49, 0x66};
    // A PNG chunk stores its length in the four bytes before its type, hence the step back of 4.
    std::copy(std::begin(huge), std::end(huge), exif - 4);
    EXPECT_FALSE(RasterImage::decode(file));
}

TEST(RasterImage, EveryCutAndEveryFlippedByteIsReadSafely) {
    // Under the sanitizers this reads every early end and damaged field of both formats.
    for (const auto& file : {RenderFixtures::pngFile(8, 8, quadrantsOf(8, 8), {.interlaced = true}),
                             RenderFixtures::jpegFile(16, 16, quadrantsOf(16, 16), 6, true)}) {
        // Results for the damaged files are not compared, because some of them may still decode.
        // What counts is that each call returns; the whole file must then decode as usual.
        RenderFixtures::decodeEachCutAndFlip(file);
        EXPECT_TRUE(RasterImage::decode(file));
    }
}

// Only the top-right sample is compared. For the CMYK case it is green only if the stored inks are
// read as inverted; taken literally, the fourth value of 255 would be full black ink.
TEST(RasterImage, DecodesJPEGsOfEveryKindToRGB) {
    using RenderFixtures::JPEGColors;
    auto greys = [](int x, int) { return x < 32 ? RGBA{60, 60, 60} : RGBA{200, 200, 200}; };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        RGBA topRight;
    } cases[] = {
        {"progressive", RenderFixtures::jpegFile(64, 32, quadrantsOf(64, 32), std::nullopt, true), green},
        {"grey", RenderFixtures::jpegFile(64, 32, greys, std::nullopt, false, JPEGColors::grey), {200, 200, 200}},
        {"Adobe CMYK",
         RenderFixtures::jpegFile(64, 32, quadrantsOf(64, 32), std::nullopt, false, JPEGColors::adobeCMYK), green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = RasterImage::decode(c.bytes);
        ASSERT_TRUE(image);
        const RGBA actual = quadrantCentres(pixelsOf(*image))[1];
        EXPECT_TRUE(near(actual, c.topRight, 12)) << RenderFixtures::describe(actual);
    }
}

}  // namespace
