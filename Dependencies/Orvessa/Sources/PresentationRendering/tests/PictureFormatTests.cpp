// GIF, TIFF and BMP pictures through RasterImage::decode: every common layout
// of each gives the same pixels, transparency and orientation are honoured,
// and pictures over the caps or damaged give no image.
#include <Orvessa/PresentationRendering/RasterImage.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using RenderFixtures::blue;
using RenderFixtures::green;
using RenderFixtures::near;
using RenderFixtures::Pixels;
using RenderFixtures::quadrantsOf;
using RenderFixtures::red;
using RenderFixtures::RGBA;
using RenderFixtures::white;

// Samples one pixel in the middle of each quadrant, in the order top left, top right, bottom left,
// bottom right, which the expected arrays below must follow. The points come from the decoded
// size, so 24 × 20 is read at (6, 5), (18, 5), (6, 15) and (18, 15), and a picture turned on its
// side is still read at its own centres.
std::array<RGBA, 4> quadrantCentres(const RasterImage& image) {
    const Pixels p = Pixels::fromSurface(image.surface());
    const int w = p.width();
    const int h = p.height();
    return {p.at(w / 4, h / 4), p.at(3 * w / 4, h / 4), p.at(w / 4, 3 * h / 4), p.at(3 * w / 4, 3 * h / 4)};
}

struct File {
    // More than a label for failures: the layout test compares it with "BMP 1-bit" to choose the
    // expected colours.
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Quadrants of 24 × 20 pixels (odd rows of an interlaced GIF, partial tiles, row padding).
std::vector<File> quadrantFiles() {
    using RenderFixtures::BMPOptions;
    using RenderFixtures::TIFFColors;
    using RenderFixtures::TIFFOptions;
    // A 1-bit row of 24 pixels takes 3 bytes and is padded to 4.
    const int w = 24;
    const int h = 20;
    const auto q = quadrantsOf(w, h);
    // A 1-bit BMP has room for two colours, so its pixel function keeps red and turns the other
    // three quadrants white.
    return {
        {"GIF", RenderFixtures::gifFile(w, h, q)},
        {"GIF interlaced", RenderFixtures::gifFile(w, h, q, {.interlaced = true})},
        {"TIFF RGB strips", RenderFixtures::tiffFile(w, h, q)},
        {"TIFF RGBA tiles LZW", RenderFixtures::tiffFile(w, h, q, {TIFFColors::rgba, true, {}, true})},
        {"TIFF palette", RenderFixtures::tiffFile(w, h, q, {.colors = TIFFColors::palette})},
        {"BMP 1-bit",
         RenderFixtures::bmpFile(w, h, [&](int x, int y) { return q(x, y) == red ? red : white; }, {.bitCount = 1})},
        {"BMP 4-bit", RenderFixtures::bmpFile(w, h, q, BMPOptions{.bitCount = 4})},
        {"BMP 8-bit top-down", RenderFixtures::bmpFile(w, h, q, {.bitCount = 8, .topDown = true})},
        {"BMP 8-bit RLE", RenderFixtures::bmpFile(w, h, q, {.bitCount = 8, .runLength = true})},
        {"BMP 4-bit RLE", RenderFixtures::bmpFile(w, h, q, {.bitCount = 4, .runLength = true})},
        {"BMP 16-bit", RenderFixtures::bmpFile(w, h, q, {.bitCount = 16})},
        {"BMP 24-bit", RenderFixtures::bmpFile(w, h, q)},
        {"BMP 24-bit top-down", RenderFixtures::bmpFile(w, h, q, {.topDown = true})},
        {"BMP 32-bit", RenderFixtures::bmpFile(w, h, q, {.bitCount = 32})},
        {"BMP 32-bit with alpha", RenderFixtures::bmpFile(w, h, q, {.bitCount = 32, .alpha = true})},
    };
}

TEST(PictureFormats, EveryLayoutOfEachFormatDecodesToTheSamePixels) {
    for (const File& file : quadrantFiles()) {
        SCOPED_TRACE(file.name);
        const auto image = RasterImage::decode(file.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 24);
        EXPECT_EQ(image->height(), 20);
        const auto centres = quadrantCentres(*image);
        if (file.name == "BMP 1-bit") {
            EXPECT_EQ(centres, (std::array{red, white, white, white}));
        } else {
            EXPECT_EQ(centres, (std::array{red, green, blue, white}));
        }
        // Every row in its place, the first and last included.
        const Pixels pixels = Pixels::fromSurface(image->surface());
        // These points catch what the centres miss: with 20 rows the upper quadrants end at row 9,
        // so rows read one place off would move the change from red to blue.
        EXPECT_EQ(pixels.at(0, 0), red);
        EXPECT_EQ(pixels.at(23, 19), white);
        EXPECT_EQ(pixels.at(0, 9), red);
        EXPECT_EQ(pixels.at(0, 10), file.name == "BMP 1-bit" ? white : blue);
    }
}

TEST(PictureFormats, ScaleDownToTheThumbnailSize) {
    for (const File& file : quadrantFiles()) {
        SCOPED_TRACE(file.name);
        // The second argument bounds the longer side: 24 shrinks to 12, and 20 follows in
        // proportion to 10.
        const auto image = RasterImage::decode(file.bytes, 12);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 12);
        EXPECT_EQ(image->height(), 10);
    }
}

TEST(PictureFormats, TransparentAndTranslucentPixelsKeepTheirAlpha) {
    // A GIF's transparent index, and the screen around a frame smaller than it.
    auto holed = [](int x, int y) { return x < 4 && y < 4 ? RGBA{0, 0, 0, 0} : green; };
    // The 8 × 8 frame lies at (2, 1), so it covers columns 2 to 9 and rows 1 to 8 of the 12 × 10
    // screen, and the picture takes the screen's size.
    const auto gif = RasterImage::decode(
        RenderFixtures::gifFile(8, 8, holed, {.screenWidth = 12, .screenHeight = 10, .left = 2, .top = 1}));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width(), 12);
    EXPECT_EQ(gif->height(), 10);
    const Pixels gifPixels = Pixels::fromSurface(gif->surface());
    EXPECT_EQ(gifPixels.at(0, 0).alpha, 0) << "outside the frame";
    // Screen pixel (3, 2) is frame pixel (1, 1), inside the 4 × 4 hole; (7, 6) is frame pixel (5,
    // 5), outside it.
    EXPECT_EQ(gifPixels.at(3, 2).alpha, 0) << "transparent index";
    EXPECT_EQ(gifPixels.at(7, 6), green);
    EXPECT_EQ(gifPixels.at(11, 9).alpha, 0) << "outside the frame";

    auto translucent = [](int x, int) { return RGBA{200, 100, 40, x * 16}; };
    const auto tiff =
        RasterImage::decode(RenderFixtures::tiffFile(16, 4, translucent, {.colors = RenderFixtures::TIFFColors::rgba}));
    const auto bmp = RasterImage::decode(RenderFixtures::bmpFile(16, 4, translucent, {.bitCount = 32, .alpha = true}));
    for (const auto* image : {&tiff, &bmp}) {
        ASSERT_TRUE(*image);
        const Pixels pixels = Pixels::fromSurface((*image)->surface());
        EXPECT_EQ(pixels.at(0, 1).alpha, 0);
        // Premultiplied colour loses precision as alpha falls: at column 5, alpha 80, one step of
        // a stored channel is worth about three of the straight one, hence the tolerance. At
        // column 0 no colour survives, so only alpha is checked there.
        for (int x : {5, 15}) EXPECT_TRUE(near(pixels.at(x, 1), translucent(x, 1), 6)) << x;
    }
    // An uncompressed 32-bit picture's fourth byte is padding, not alpha.
    const auto padded = RasterImage::decode(RenderFixtures::bmpFile(16, 4, translucent, {.bitCount = 32}));
    ASSERT_TRUE(padded);
    EXPECT_EQ(Pixels::fromSurface(padded->surface()).at(0, 0), (RGBA{200, 100, 40, 255}));
}

TEST(PictureFormats, GreyTIFFKeepsItsLevels) {
    // Opaque colours lose nothing to premultiplying, so the levels 0, 112 and 240 at columns 0, 7
    // and 15 are compared exactly.
    auto levels = [](int x, int) { return RGBA{x * 16, x * 16, x * 16}; };
    const auto image =
        RasterImage::decode(RenderFixtures::tiffFile(16, 2, levels, {.colors = RenderFixtures::TIFFColors::grey}));
    ASSERT_TRUE(image);
    const Pixels pixels = Pixels::fromSurface(image->surface());
    for (int x : {0, 7, 15}) EXPECT_EQ(pixels.at(x, 1), levels(x, 1)) << x;
}

// Row n − 1 of the table holds the quadrants as orientation n should show them. Orientation 6, for
// example, is a quarter turn clockwise: the stored bottom left goes to the top left, giving blue,
// red, white, green.
TEST(PictureFormats, TIFFIsTurnedUprightByItsOrientationTag) {
    // Stored: red top-left, green top-right, blue bottom-left, white bottom-right, 32 × 16.
    const std::array<std::array<RGBA, 4>, 8> upright{{
        {red, green, blue, white},
        {green, red, white, blue},
        {white, blue, green, red},
        {blue, white, red, green},
        {red, blue, green, white},
        {blue, red, white, green},
        {white, green, blue, red},
        {green, white, red, blue},
    }};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        for (bool tiled : {false, true}) {
            const auto image = RasterImage::decode(
                RenderFixtures::tiffFile(32, 16, quadrantsOf(32, 16), {.tiled = tiled, .orientation = orientation}));
            ASSERT_TRUE(image);
            // Orientations 5 to 8 swap the sides, so 32 × 16 becomes 16 × 32; a square picture
            // would not show the swap.
            EXPECT_EQ(image->width(), orientation >= 5 ? 16 : 32);
            EXPECT_EQ(quadrantCentres(*image), upright[static_cast<std::size_t>(orientation - 1)]) << tiled;
        }
    }
}

// A little-endian TIFF of one 8-bit grey strip whose header claims any size.
std::vector<std::uint8_t> tiffClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](std::uint32_t v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {262, 3, 1},
                                        {273, 4, 200},   {277, 3, 1},      {278, 4, 1}, {279, 4, 16}};
    u16(std::size(entries));
    for (const auto& [tag, type, value] : entries) {
        u16(tag), u16(type), u32(1);
        if (type == 3) {
            // A 16-bit value sits in the first half of the four-byte value field, and the zero
            // fills the rest so that each entry stays 12 bytes long.
            u16(value), u16(0);
        } else {
            u32(value);
        }
    }
    u32(0);
    // The directory ends at 8 + 2 + 8 × 12 + 4 = 110, and the strip is declared at offset 200 with
    // 16 bytes, so the file must reach 216. The filler doubles as the grey pixels and does not
    // grow with the claimed size.
    out.resize(216, 0x80);
    return out;
}

TEST(PictureFormats, PicturesOverTheCapsAreRefusedFromTheirHeaders) {
    // Overwrites the logical screen size, two little-endian numbers at bytes 6 to 9: 60000, or
    // 0xEA60, is stored as 0x60, 0xEA. The frame itself stays 4 × 4.
    auto withScreen = [](std::vector<std::uint8_t> gif, std::uint16_t width, std::uint16_t height) {
        gif[6] = std::uint8_t(width), gif[7] = std::uint8_t(width >> 8);
        gif[8] = std::uint8_t(height), gif[9] = std::uint8_t(height >> 8);
        return gif;
    };
    const auto gif = RenderFixtures::gifFile(4, 4, quadrantsOf(4, 4));
    // These two must decode, or the refusals below would prove nothing: they show that the patched
    // GIF and the hand-made TIFF are readable and that a side of 8192 is still accepted.
    ASSERT_TRUE(RasterImage::decode(withScreen(gif, 8192, 4)));
    ASSERT_TRUE(RasterImage::decode(tiffClaiming(16, 1)));
    // 70000 × 1 has few pixels but one very long side. A negative BMP height means rows stored
    // from the top, so its magnitude is what counts, and INT32_MIN has no positive counterpart in
    // 32 bits.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"GIF screen 60000 × 60000", withScreen(gif, 60000, 60000)},
        {"GIF screen 8193 × 8193", withScreen(gif, 8193, 8193)},
        {"TIFF 60000 × 60000", tiffClaiming(60000, 60000)},
        {"TIFF 8193 × 8192", tiffClaiming(8193, 8192)},
        {"TIFF 70000 × 1", tiffClaiming(70000, 1)},
        {"BMP 60000 × 60000", RenderFixtures::bmpHeaderOnly(60000, 60000)},
        {"BMP 8192 × -8193", RenderFixtures::bmpHeaderOnly(8192, -8193)},
        {"BMP 8192 × 8192 without its pixels", RenderFixtures::bmpHeaderOnly(8192, 8192)},
        {"BMP height of the most negative number", RenderFixtures::bmpHeaderOnly(16, INT32_MIN)},
        {"BMP width 0", RenderFixtures::bmpHeaderOnly(0, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RasterImage::decode(c.bytes));
    }
}

TEST(PictureFormats, TheFirstFrameAndTheFirstPageAreDrawn) {
    // The fixtures' second frame and second page are all one other colour.
    const auto gif = RasterImage::decode(RenderFixtures::gifFile(8, 8, quadrantsOf(8, 8)));
    const auto tiff = RasterImage::decode(RenderFixtures::tiffFile(8, 8, quadrantsOf(8, 8)));
    ASSERT_TRUE(gif);
    ASSERT_TRUE(tiff);
    EXPECT_EQ(quadrantCentres(*gif), (std::array{red, green, blue, white}));
    EXPECT_EQ(quadrantCentres(*tiff), (std::array{red, green, blue, white}));
}

TEST(PictureFormats, RunsThatSkipOrOverrunThePictureStayInside) {
    // RLE8, 4 × 2, palette red: a run past the row's end, the row's end, a step
    // right, one pixel, a step past the picture, and a run that is never reached.
    std::vector<std::uint8_t> bmp =
        RenderFixtures::bmpFile(4, 2, [](int, int) { return red; }, {.bitCount = 8, .runLength = true});
    // Bytes 10 and 11 are the low half of the little-endian offset of the pixel data. Cutting
    // there keeps the headers and palette and drops the fixture's own runs, so the bytes inserted
    // next are all the pixel data there is.
    bmp.resize(std::size_t{bmp[10]} | std::size_t{bmp[11]} << 8);
    // Step by step: 6,0 fills columns 0 to 3 of the bottom row and its last two pixels are
    // dropped; 0,0 moves up a row; 0,2,1,0 steps to column 1; 1,0 paints it; 0,2,255,255 leaves
    // the picture, so 200,0 paints nothing.
    bmp.insert(bmp.end(), {6, 0, 0, 0, 0, 2, 1, 0, 1, 0, 0, 2, 255, 255, 200, 0});
    const auto image = RasterImage::decode(bmp);
    ASSERT_TRUE(image);
    const Pixels decoded = Pixels::fromSurface(image->surface());
    EXPECT_EQ(decoded.at(0, 1), red) << "the bottom row, stored first";
    EXPECT_EQ(decoded.at(3, 1), red);
    EXPECT_EQ(decoded.at(0, 0).alpha, 0) << "stepped over";
    EXPECT_EQ(decoded.at(1, 0), red);
    EXPECT_EQ(decoded.at(2, 0).alpha, 0) << "never reached";

    // Found by fuzzing: an absolute run of an odd number of bytes ending the file
    // has its padding byte past the end, and reading on from there went past it too.
    bmp.resize(std::size_t{bmp[10]} | std::size_t{bmp[11]} << 8);
    // 0,3 announces three literal pixels. They still land in columns 0 to 2 of the bottom row, and
    // column 3 stays unpainted.
    bmp.insert(bmp.end(), {0, 3, 0, 0, 0});
    const auto cutRun = RasterImage::decode(bmp);
    ASSERT_TRUE(cutRun);
    EXPECT_EQ(Pixels::fromSurface(cutRun->surface()).at(2, 1), red);
    EXPECT_EQ(Pixels::fromSurface(cutRun->surface()).at(3, 1).alpha, 0);
}

TEST(PictureFormats, DamagedOrForeignBytesGiveNoImage) {
    // Works on a copy, so one good file serves several cases; the minimum keeps resize from
    // lengthening a short file with zeros.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(std::min(size, bytes.size()));
        return bytes;
    };
    const auto gif = RenderFixtures::gifFile(16, 16, quadrantsOf(16, 16));
    const auto tiff = RenderFixtures::tiffFile(16, 16, quadrantsOf(16, 16));
    const auto bmp = RenderFixtures::bmpFile(16, 16, quadrantsOf(16, 16));
    // The 24-bit BMP starts with 14 + 40 = 54 bytes of headers, and one row of 16 pixels takes 16
    // × 3 = 48 bytes with no padding.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"GIF signature only", cut(gif, 6)},
        {"GIF cut before its picture", cut(gif, 785)},
        {"GIF cut in its first frame", cut(gif, 805)},
        {"TIFF signature only", cut(tiff, 4)},
        {"TIFF cut in its pixels", cut(tiff, 100)},
        {"BMP headers only", cut(bmp, 54)},
        {"BMP missing its last row", cut(bmp, bmp.size() - 48)},
        {"BMP with a palette past the end",
         cut(RenderFixtures::bmpFile(4, 4, quadrantsOf(4, 4), {.bitCount = 8}), 300)},
        {"BMP top-down RLE",
         [] {
             auto b = RenderFixtures::bmpFile(4, 4, quadrantsOf(4, 4), {.bitCount = 8, .runLength = true});
             // The height is little-endian, so FC FF FF FF reads as −4, meaning rows from the top,
             // which the BMP format does not allow together with run-length coding.
             b[22] = 0xFC, b[23] = b[24] = b[25] = 0xFF;  // height -4
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RasterImage::decode(c.bytes));
    }
}

TEST(PictureFormats, EveryCutAndEveryFlippedByteIsReadSafely) {
    // Under the sanitizers this reads every early end and damaged field of each format.
    for (const File& file :
         {File{"GIF", RenderFixtures::gifFile(9, 9, quadrantsOf(9, 9), {.interlaced = true})},
          File{"TIFF", RenderFixtures::tiffFile(18, 18, quadrantsOf(18, 18), {.tiled = true})},
          File{"BMP RLE4", RenderFixtures::bmpFile(9, 5, quadrantsOf(9, 5), {.bitCount = 4, .runLength = true})},
          File{"BMP 16-bit", RenderFixtures::bmpFile(5, 3, quadrantsOf(5, 3), {.bitCount = 16})}}) {
        SCOPED_TRACE(file.name);
        for (std::size_t size = 0; size < file.bytes.size(); ++size) {
            // One index drives two inputs: the first `size` bytes, from none up to one short of
            // the whole, and a full copy with the byte at `size` changed. The results are ignored
            // because an image and no image are both acceptable.
            RasterImage::decode(std::span(file.bytes).first(size));
            auto damaged = file.bytes;
            damaged[size] ^= 0x5A;
            RasterImage::decode(damaged);
        }
        // The loop stops short of the whole file, so this shows that the damage started from a
        // picture that decodes.
        EXPECT_TRUE(RasterImage::decode(file.bytes));
    }
}

}  // namespace
