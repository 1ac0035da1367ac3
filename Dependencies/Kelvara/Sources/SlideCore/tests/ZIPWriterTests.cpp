/*
 * Checks the ZIP writer against expected bytes and against the package reader, which reopens what
 * was written. The smallest archives are compared byte by byte; larger ones are reopened so that
 * names, methods, checksums and contents can be compared with the parts that went in. The limits
 * are tested on both sides, with the largest accepted name or entry count next to the first
 * refused one. When an original archive and a list of unchanged names are passed, the writer
 * copies the stored payloads instead of packing the parts again.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "SlideErrorMatching.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

// ZIP fields are little-endian, so the low byte comes first. There is no range check: offset + 1
// must lie within the bytes.
std::uint16_t at16(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

TEST(ZIPWriter, NoPartsGiveAnEmptyEndRecord) {
    Bytes expected{'P', 'K', 5, 6};
    // The end record is 22 bytes: the 4-byte signature, then 18 bytes that are zero because there
    // are no entries, no directory size or offset and no comment.
    expected.resize(22, 0);
    EXPECT_EQ(ZIPWriter::write({}, true), expected);
}

TEST(ZIPWriter, OneStoredPartByteForByte) {
    const Bytes archive = ZIPWriter::write({{"a.xml", bytesOf("abc")}}, false);
    Bytes expected;
    // These 26 bytes occur in the same order in the local header and in the central directory
    // entry, so one lambda appends them to both.
    const auto common = [&] {
        put16(expected, 20);          // version needed
        put16(expected, 0x0800);      // UTF-8 name
        put16(expected, 0);           // stored
        put16(expected, 0);           // time
        // The day takes the low five bits and the month the next four, with years counted from
        // 1980: 1 + (1 << 5) = 33 = 0x21.
        put16(expected, 0x0021);      // 1980-01-01
        put32(expected, 0x352441C2);  // CRC-32 of "abc"
        // Compressed size, then expanded size; they are equal because the part is stored. The name
        // length and the extra field length follow.
        put32(expected, 3);
        put32(expected, 3);
        put16(expected, 5);
        put16(expected, 0);
    };
    put32(expected, 0x04034b50);
    common();
    for (const char c : std::string("a.xmlabc")) expected.push_back(static_cast<std::uint8_t>(c));
    put32(expected, 0x02014b50);
    put16(expected, 20);  // made by
    common();
    // Comment length, disk number and internal attributes, followed by the external attributes.
    put16(expected, 0);
    put16(expected, 0);
    put16(expected, 0);
    put32(expected, 0);
    put32(expected, 0);  // local header offset
    for (const char c : std::string("a.xml")) expected.push_back(static_cast<std::uint8_t>(c));
    put32(expected, 0x06054b50);
    // Two 16-bit disk numbers written as one zero, followed by the entry count for this disk and
    // the total.
    put32(expected, 0);
    put16(expected, 1);
    put16(expected, 1);
    // Size of the central directory: 46 fixed bytes plus the 5-byte name.
    put32(expected, 51);
    // The directory starts after the local entry: 30 header bytes + 5 for the name + 3 for the
    // data = 38. The whole archive is then 38 + 51 + 22 = 111 bytes.
    put32(expected, 38);
    put16(expected, 0);
    ASSERT_EQ(archive.size(), 111u);
    EXPECT_EQ(archive, expected);
}

TEST(ZIPWriter, CompressionDeflatesEveryNonEmptyNewPart) {
    const Bytes archive = ZIPWriter::write({{"empty.xml", {}}, {"one.xml", bytesOf("x")}}, true);
    const PackageArchive reopened(archive);
    const auto& empty = reopened.entries().at("empty.xml");
    // An empty part stays stored even with compression on; its CRC-32 is 0.
    EXPECT_EQ(empty.method, 0);
    EXPECT_EQ(empty.crc, 0u);
    EXPECT_EQ(empty.compressedSize, 0);
    const auto& one = reopened.entries().at("one.xml");
    EXPECT_EQ(one.method, 8);
    EXPECT_GT(one.compressedSize, 1) << "a longer deflated payload is kept";
    EXPECT_EQ(textOf(reopened.read("one.xml")), "x");
}

TEST(ZIPWriter, NamesComeOutInCodePointOrder) {
    ZIPWriter::Parts parts;
    // Added out of order on purpose. "[" (0x5B) sorts before "_" (0x5F) and before lower-case
    // letters, and "slide10" comes before "slide2" because "1" is less than "2"; the numbers are
    // not compared as numbers.
    for (const char* name : {"ppt/slides/slide2.xml", "docProps/app.xml", "_rels/.rels", "ppt/slides/slide10.xml",
                             "[Content_Types].xml"}) {
        parts[name] = bytesOf(name);
    }
    EXPECT_EQ(PackageArchive(ZIPWriter::write(parts, true)).paths(),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                                        "ppt/slides/slide10.xml", "ppt/slides/slide2.xml"}));
}

TEST(ZIPWriter, RefusesNamesItsReaderWouldRefuse) {
    // The NUL case needs its explicit length, or the string would end after "a". The last name is
    // one byte longer than the 16-bit name length field can hold.
    const std::vector<std::string> refused = {"",
                                              "/a.xml",
                                              "a\\b",
                                              "a:b",
                                              "a//b",
                                              "dir/",
                                              "a/./b",
                                              "../x",
                                              ".",
                                              "..",
                                              std::string("a\0b", 3),
                                              "\xFF.xml",
                                              std::string(65'536, 'n')};
    for (const std::string& name : refused) {
        SCOPED_TRACE(testing::PrintToString(name.substr(0, 20)));
        EXPECT_EQ(slideErrorOf([&] {
                      ZIPWriter::write({{name, bytesOf("x")}}, false);
                  }),
                  SlideError::invalidModel("不正なパーツ名"));
    }
    // Names just inside the rules: a leading dot is fine when the segment is not "." or "..", and
    // 65,535 bytes is the longest name that fits.
    for (const std::string& name : std::vector<std::string>{".rels", "a/.b", std::string(65'535, 'n')}) {
        EXPECT_EQ(PackageArchive(ZIPWriter::write({{name, bytesOf("x")}}, false)).paths().at(0), name);
    }
}

TEST(ZIPWriter, EntryCountLimit) {
    ZIPWriter::Parts parts;
    for (int i = 0; i < 65'534; ++i) parts["p" + std::to_string(i)] = {};
    const Bytes largest = ZIPWriter::write(parts, false);
    // The total entry count is at offset 10 of the 22-byte end record, which is 12 bytes before
    // the end of an archive without a comment.
    EXPECT_EQ(at16(largest, largest.size() - 12), 65'534);
    PackageLimits limits;
    // Raised so that the reader's own entry limit does not decide the outcome.
    limits.maxEntries = 70'000;
    EXPECT_EQ(PackageArchive(largest, limits).paths().size(), 65'534u);
    // This makes 65,535 parts. That count is 0xFFFF, which ZIP reserves to point to ZIP64 records,
    // so the writer must refuse it.
    parts["one more"] = {};
    EXPECT_EQ(slideErrorOf([&] { ZIPWriter::write(parts, false); }), SlideError::limitExceeded("ZIP32の項目数"));
}

TEST(ZIPWriter, UnchangedPartsAreCopiedAsStored) {
    const Bytes slide = bytesOf(std::string(5000, 's'));
    FixtureEntry stored;
    stored.name = "ppt/media/image1.png";
    stored.content = slide;
    stored.method = 0;
    FixtureEntry deflatedEntry;
    deflatedEntry.name = "ppt/slides/slide1.xml";
    deflatedEntry.content = slide;
    deflatedEntry.payload = deflated(slide);  // level 6, which the writer need not reproduce
    const PackageArchive original(build({{stored, deflatedEntry}}));

    // The two copied parts are passed with empty contents, so getting the slide bytes back proves
    // they came from the original. A name listed as unchanged but not in the original is written
    // from the parts, and one that is not in the parts is not written, which leaves four entries.
    const Bytes written = ZIPWriter::write(
        {{"ppt/media/image1.png", {}},
         {"ppt/slides/slide1.xml", {}},
         {"ppt/slides/slide2.xml", bytesOf("<new/>")},
         {"ppt/notInOriginal.xml", bytesOf("fresh")}},
        true, &original,
        {"ppt/media/image1.png", "ppt/slides/slide1.xml", "ppt/notInOriginal.xml", "ppt/notInParts.xml"});
    const PackageArchive reopened(written);
    EXPECT_EQ(reopened.paths().size(), 4u);
    for (const char* name : {"ppt/media/image1.png", "ppt/slides/slide1.xml"}) {
        SCOPED_TRACE(name);
        const auto& copy = reopened.entries().at(name);
        const auto& source = original.entries().at(name);
        EXPECT_EQ(copy.method, source.method);
        EXPECT_EQ(copy.crc, source.crc);
        EXPECT_EQ(copy.expandedSize, source.expandedSize);
        // Comparing the compressed bytes shows that the payload was carried over as it was;
        // unpacking and deflating it again could give other bytes with the same content.
        EXPECT_EQ(reopened.compressedBytes(name), original.compressedBytes(name));
        EXPECT_EQ(reopened.read(name), slide);
    }
    EXPECT_EQ(textOf(reopened.read("ppt/notInOriginal.xml")), "fresh");
    EXPECT_EQ(reopened.entries().at("ppt/slides/slide2.xml").method, 8);

    // Without an original, an unchanged name is written from the parts like any other.
    const PackageArchive alone(ZIPWriter::write({{"a.xml", bytesOf("a")}}, false, nullptr, {"a.xml"}));
    EXPECT_EQ(textOf(alone.read("a.xml")), "a");
}

TEST(ZIPWriter, RoundTripsThroughTheReader) {
    // Two parts are larger than 65,535 bytes, so their sizes do not fit in 16 bits, and one name
    // is not ASCII. None is empty, so with compression on each must use method 8.
    ZIPWriter::Parts parts{{"[Content_Types].xml", bytesOf("<Types/>")},
                           {"ppt/media/caf\u00E9.png", Bytes(70'000, 7)},
                           {"ppt/slides/slide1.xml", bytesOf(std::string(200'000, 'x'))}};
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const PackageArchive reopened(ZIPWriter::write(parts, compress));
        ASSERT_EQ(reopened.entries().size(), parts.size());
        for (const auto& [name, content] : parts) {
            EXPECT_EQ(reopened.read(name.str()), content);
            EXPECT_EQ(reopened.entries().at(name).crc, crcOf(content));
            EXPECT_EQ(reopened.entries().at(name).method, compress ? 8 : 0);
        }
    }
}

}  // namespace
}  // namespace SlideCore
