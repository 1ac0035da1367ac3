/*
 * Checks the PNG path that handles 8-bit RGB and RGBA files without libpng, using libpng's own
 * result as the reference. Most inputs are built by hand: busyPicture makes filtered rows, pngOf
 * compresses them and wraps them in chunks, and a test may bend the Picture before that step or
 * the bytes after it. The file then goes through pngChunks, PlainPNG::of, which turns down other
 * kinds of PNG, and decode, which is where damage shows. Pixels are compared as premultiplied ARGB
 * words, so libpngPixels must round and pack just as the renderer's surfaces do.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include <Platform/BigEndian.hpp>

#include "PlainPNG.hpp"
#include "RenderFixtures.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using Bytes = std::vector<std::uint8_t>;

// Written as they stand into the header's colour type byte, so they must remain the PNG format's
// own numbers.
constexpr std::uint8_t rgb = 2;
constexpr std::uint8_t rgba = 6;

// The length counts the data alone, while the CRC covers type and data but not the length. The
// start of the type is kept as an index because the inserts may move the vector's storage.
void appendChunk(Bytes& file, std::string_view type, const Bytes& data) {
    Platform::BigEndian::append32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    Platform::BigEndian::append32(
        file, static_cast<std::uint32_t>(crc32(0L, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt))));
}

// Nothing here is checked against anything else, so a test can describe a file that contradicts
// itself. A consistent picture has height × (1 + width × channels) filtered bytes.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t colourType = rgba;
    Bytes filtered;  // each row's filter byte, then its bytes
    std::size_t idatPieces = 1;
    std::vector<std::pair<std::string_view, Bytes>> extraChunks{};  // written before the data
    bool checksumApart = false;  // zlib's checksum of the data in an IDAT chunk of its own
    // Flips the last byte of the zlib stream before the chunks are made, so the IDAT's CRC still
    // matches and only zlib's checksum is wrong.
    bool wrongChecksum = false;
};

// A PNG written here rather than by libpng, so that each row takes the filter the
// test names and the data can be split into any number of IDAT chunks.
Bytes pngOf(const Picture& picture) {
    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Platform::BigEndian::append32(header, picture.width);
    Platform::BigEndian::append32(header, picture.height);
    // Bit depth 8 and the colour type, then zeros for the standard compression, the standard
    // filtering and no interlacing.
    header.insert(header.end(), {8, picture.colourType, 0, 0, 0});
    appendChunk(file, "IHDR", header);
    for (const auto& [type, data] : picture.extraChunks) appendChunk(file, type, data);
    // compressBound gives the largest size the stream could need; compress then replaces `size`
    // with the real one, and the buffer must shrink to it or stray zeros would follow the stream.
    uLongf size = compressBound(static_cast<uLong>(picture.filtered.size()));
    Bytes stream(size);
    compress(stream.data(), &size, picture.filtered.data(), static_cast<uLong>(picture.filtered.size()));
    stream.resize(size);
    if (picture.wrongChecksum) stream.back() ^= 0xFF;
    // The checksum is the stream's last four bytes, so holding them back leaves all the compressed
    // rows in the pieces below.
    const std::size_t pieced = picture.checksumApart ? stream.size() - 4 : stream.size();
    for (std::size_t piece = 0; piece < picture.idatPieces; ++piece) {
        // Multiplying before dividing makes the pieces meet without gaps and end exactly at the
        // last byte: 10 bytes in 3 pieces split as 0–3, 3–6 and 6–10. With more pieces than bytes
        // some chunks are empty, which PNG permits.
        const std::size_t from = pieced * piece / picture.idatPieces;
        const std::size_t to = pieced * (piece + 1) / picture.idatPieces;
        appendChunk(file, "IDAT",
                    Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from),
                          stream.begin() + static_cast<std::ptrdiff_t>(to)));
    }
    if (picture.checksumApart) appendChunk(file, "IDAT", Bytes(stream.end() - 4, stream.end()));
    appendChunk(file, "IEND", {});
    return file;
}

// Busy rows, each stored with the filter byte `filterOf(y)`: the bytes are arbitrary,
// and undoing any filter over them gives some picture libpng can tell us.
Picture busyPicture(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, auto filterOf) {
    const std::size_t rowBytes = std::size_t{width} * (colourType == rgba ? 4 : 3);
    Picture picture{width, height, colourType, {}};
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (std::uint32_t y = 0; y < height; ++y) {
        picture.filtered.push_back(filterOf(y));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            state = state * 1103515245u + 12345u;
            // Takes bits 16 to 23, because the lowest bits of this kind of generator repeat after
            // a few steps.
            picture.filtered.push_back(static_cast<std::uint8_t>(state >> 16));
        }
    }
    return picture;
}

// The picture as libpng reads it, premultiplied as the renderer's surfaces hold it.
std::vector<std::uint32_t> libpngPixels(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: four bytes a
    // pixel, also for RGB files, whose alpha comes out as 255.
    image.format = PNG_FORMAT_RGBA;
    Bytes straight(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, straight.data(), 0, nullptr)) return {};
    std::vector<std::uint32_t> pixels;
    for (std::size_t at = 0; at < straight.size(); at += 4) {
        const std::uint32_t alpha = straight[at + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100. A different rounding would fail the exact comparisons in the tests.
        auto premultiplied = [&](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
        pixels.push_back(alpha << 24 | premultiplied(straight[at]) << 16 | premultiplied(straight[at + 1]) << 8 |
                         premultiplied(straight[at + 2]));
    }
    return pixels;
}

// Empty both when the bytes cannot be split into chunks and when PlainPNG::of turns the chunks
// down, so a caller cannot tell the two apart.
std::optional<PlainPNG> plainOf(const Bytes& file) {
    std::optional<std::vector<PNGChunk>> chunks = pngChunks(file);
    if (!chunks) return std::nullopt;
    return PlainPNG::of(std::move(*chunks));
}

TEST(PlainPNG, GivesLibpngsPixelsForEveryFilterAndBothColourTypes) {
    // libpng itself, through its simplified reader, is the reference. One row per filter in turn, and
    // a row of each alone, so that every filter meets every other above it.
    const struct {
        const char* name;
        std::uint8_t colourType;
        std::uint32_t width;
        std::size_t idatPieces;
        std::uint32_t height = 25;
    } cases[] = {
        {"RGBA", rgba, 37, 1},
        {"RGB", rgb, 37, 1},
        {"RGB one pixel wide", rgb, 1, 1},
        {"RGBA in many IDAT chunks", rgba, 64, 9},
        {"RGB in one-byte-ish IDAT chunks", rgb, 5, 200},
        {"RGB large enough for its rows to be undone on several threads", rgb, 1001, 1, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // y % 5 runs through the five PNG filters, 0 to 4, so 25 rows use each of them five times.
        Picture picture = busyPicture(c.width, c.height, c.colourType, [](std::uint32_t y) { return y % 5; });
        picture.idatPieces = c.idatPieces;
        const Bytes file = pngOf(picture);
        const std::optional<PlainPNG> plain = plainOf(file);
        ASSERT_TRUE(plain);
        // 4096 is larger than any side used here, so nothing is scaled and the pixels can be
        // compared one to one.
        const std::optional<RasterImage> image = plain->decode(4096);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), static_cast<int>(c.width));
        EXPECT_EQ(image->height(), static_cast<int>(c.height));
        const std::vector<std::uint32_t> expected = libpngPixels(file);
        // libpngPixels returns an empty vector on failure, so without this check a reference that
        // could not be read would look like a pixel mismatch.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(RenderFixtures::Pixels::fromSurface(image->surface()).argb(), expected);
        // The renderer's decoder takes this path for such a file.
        const std::optional<RasterImage> decoded = RasterImage::decode(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(RenderFixtures::Pixels::fromSurface(decoded->surface()).argb(), expected);
    }
}

TEST(PlainPNG, LeavesEveryOtherKindOfPNGToLibpng) {
    using RenderFixtures::PNGOptions;
    const auto pixel = RenderFixtures::quadrantsOf(16, 8);
    Picture withTransparentColour = busyPicture(4, 4, rgb, [](std::uint32_t) { return 0; });
    // Three 16-bit samples, red 1, green 2 and blue 3. Here, as in the two pictures below, the
    // added chunk is the only thing that sets the file apart from a plain RGB one.
    withTransparentColour.extraChunks.push_back({"tRNS", Bytes{0, 1, 0, 2, 0, 3}});
    Picture withUnknownCriticalChunk = busyPicture(4, 4, rgb, [](std::uint32_t) { return 0; });
    // A capital first letter marks a chunk as critical, so a reader that does not know it may not
    // skip it.
    withUnknownCriticalChunk.extraChunks.push_back({"ZZZZ", Bytes{1}});
    Picture withTwoHeaders = busyPicture(4, 4, rgb, [](std::uint32_t) { return 0; });
    withTwoHeaders.extraChunks.push_back({"IHDR", Bytes{0, 0, 0, 4, 0, 0, 0, 4, 8, 2, 0, 0, 0}});
    const struct {
        const char* name;
        Bytes file;
        bool plain;
    } cases[] = {
        {"RGBA", RenderFixtures::pngFile(16, 8, pixel), true},
        {"RGB", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.colorType = 2}), true},
        {"grey", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.colorType = 0}), false},
        {"palette", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.colorType = 3}), false},
        {"16-bit", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.bitDepth = 16}), false},
        {"interlaced", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.interlaced = true}), false},
        {"with an Exif orientation", RenderFixtures::pngFile(16, 8, pixel, PNGOptions{.exifOrientation = 6}), false},
        {"with a transparent colour", pngOf(withTransparentColour), false},
        {"with an unknown critical chunk", pngOf(withUnknownCriticalChunk), false},
        {"with a second header", pngOf(withTwoHeaders), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainOf(c.file).has_value(), c.plain);
    }
}

TEST(PlainPNG, DamagedDataGivesNoImageAsLibpngGivesNone) {
    const Picture picture = busyPicture(8, 8, rgb, [](std::uint32_t y) { return y % 5; });
    const Bytes file = pngOf(picture);
    ASSERT_TRUE(plainOf(file)->decode(4096));
    const std::size_t idatData = 8 + 25 + 8;  // the signature, IHDR, the IDAT's length and type

    Picture unknownFilter = picture;
    // A row is 1 + 8 × 3 = 25 bytes, so index 75 is the filter byte of row 3; the defined filters
    // end at 4.
    unknownFilter.filtered[3 * (1 + 8 * 3)] = 5;
    Picture tooFewRows = picture;
    tooFewRows.filtered.resize(tooFewRows.filtered.size() - 1);
    Bytes wrongDataCRC = file;
    wrongDataCRC[idatData + 5] ^= 0x10;
    Bytes wrongHeaderCRC = file;
    // The signature, the chunk's length and type and its 13 data bytes end at 29, so this is the
    // second byte of the stored CRC; the header's own fields stay right.
    wrongHeaderCRC[8 + 8 + 13 + 1] ^= 0x01;
    // zlib's checksum of the data ends the stream, just before the IDAT's CRC and IEND.
    const std::size_t checksumEnd = file.size() - 4 - 12;
    // Lets `change` edit the compressed bytes or shorten `length`, then rebuilds what follows: the
    // length field, a CRC over type and data, and a new IEND. The chunk is therefore consistent
    // again, and only the zlib stream inside it is damaged.
    auto withStream = [&](auto change) {
        Bytes changed = file;
        const std::size_t lengthAt = 8 + 25;
        std::uint32_t length = Platform::BigEndian::u32(changed, lengthAt);
        change(changed, length);
        Platform::BigEndian::put32(changed, lengthAt, length);
        const uLong crc = crc32(0L, changed.data() + lengthAt + 4, 4 + length);
        changed.resize(lengthAt + 8 + length);
        Platform::BigEndian::append32(changed, static_cast<std::uint32_t>(crc));
        appendChunk(changed, "IEND", {});
        return changed;
    };
    const Bytes wrongChecksum = withStream([&](Bytes& bytes, std::uint32_t&) { bytes[checksumEnd - 1] ^= 0xFF; });
    // Drops the four checksum bytes: all the rows can still be unpacked, but the stream never
    // reaches its end.
    const Bytes noChecksum = withStream([](Bytes&, std::uint32_t& length) { length -= 4; });
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"a row with filter 5", pngOf(unknownFilter)},          {"a byte short of the last row", pngOf(tooFewRows)},
        {"a changed byte of pixel data", wrongDataCRC},         {"a changed header CRC", wrongHeaderCRC},
        {"a wrong checksum after the last row", wrongChecksum}, {"the data cut before its checksum", noChecksum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PlainPNG> plain = plainOf(c.file);
        // Even a wrong CRC does not stop the file from being accepted as plain, so it is decode
        // that has to refuse the damage.
        ASSERT_TRUE(plain);
        EXPECT_FALSE(plain->decode(4096));
        EXPECT_TRUE(libpngPixels(c.file).empty());
    }
}

TEST(PlainPNG, AWrongChecksumPastTheLastRowsChunkGivesLibpngsPixels) {
    // libpng only warns of a wrong checksum it meets after the last row is read: here
    // the checksum is in a chunk of its own, after the one that ends the last row.
    for (const std::uint8_t colourType : {rgb, rgba}) {
        SCOPED_TRACE(colourType == rgb ? "RGB" : "RGBA");
        Picture picture = busyPicture(8, 8, colourType, [](std::uint32_t y) { return y % 5; });
        // Together these put all the row data in the first IDAT and the spoiled checksum alone in
        // the second, unlike the wrong checksum in the test above, which shares its chunk with the
        // rows.
        picture.checksumApart = true;
        picture.wrongChecksum = true;
        const Bytes file = pngOf(picture);
        const std::vector<std::uint32_t> expected = libpngPixels(file);
        ASSERT_FALSE(expected.empty());
        const std::optional<RasterImage> image = plainOf(file)->decode(4096);
        ASSERT_TRUE(image);
        EXPECT_EQ(RenderFixtures::Pixels::fromSurface(image->surface()).argb(), expected);
    }
}

TEST(PlainPNG, EveryCutAndEveryFlippedByteIsReadSafely) {
    // Under the sanitizers this reads every early end and damaged field, chunks split mid-row included.
    Picture picture = busyPicture(6, 5, rgba, [](std::uint32_t y) { return y % 5; });
    picture.idatPieces = 3;
    const Bytes file = pngOf(picture);
    RenderFixtures::decodeEachCutAndFlip(file);
    EXPECT_TRUE(RasterImage::decode(file));
}

TEST(PlainPNG, ScalesDownAsTheOtherDecodersDo) {
    const Bytes file = RenderFixtures::pngFile(400, 200, RenderFixtures::quadrantsOf(400, 200));
    const std::optional<PlainPNG> plain = plainOf(file);
    ASSERT_TRUE(plain);
    // The longer side goes from 400 to 40, and 200 follows in proportion to 20.
    const std::optional<RasterImage> image = plain->decode(40);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 40);
    EXPECT_EQ(image->height(), 20);
}

}  // namespace
