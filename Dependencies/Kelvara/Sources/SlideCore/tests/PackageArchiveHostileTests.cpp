// Hostile and broken archives: each fails cleanly with the error that names its fault.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SlideCore/PackageArchive.hpp>

#include "SlideErrorMatching.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;
using Descriptor = FixtureEntry::Descriptor;

FixtureEntry entry(std::string name, std::string content = "<p:sld/>", std::uint16_t method = 8) {
    FixtureEntry result;
    result.name = std::move(name);
    result.content = bytesOf(content);
    result.method = method;
    return result;
}

template <class Change>
FixtureEntry changed(FixtureEntry base, Change change) {
    change(base);
    return base;
}

Bytes zip64Field(std::vector<std::uint64_t> values, std::uint16_t id = 1) {
    Bytes field;
    put16(field, id);
    put16(field, values.size() * 8);
    for (const std::uint64_t value : values) put64(field, value);
    return field;
}

using Patch = std::function<void(Bytes&, const FixtureLayout&)>;

struct HostileCase {
    std::string what;
    FixtureArchive archive;
    Patch patch;
    SlideError expected;
};

Bytes built(const HostileCase& c) {
    FixtureLayout layout;
    Bytes bytes = build(c.archive, &layout);
    if (c.patch) c.patch(bytes, layout);
    return bytes;
}

const FixtureArchive plain{{entry("ppt/slides/slide1.xml")}};
const FixtureArchive two{{entry("a.xml", std::string(500, 'a')), entry("b.xml")}};

FixtureArchive zip64Archive() {
    FixtureEntry wide = entry("a.xml");
    wide.zip64 = true;
    return FixtureArchive{{wide}, {}, true};
}

// Sets the marker value in a directory record field so the ZIP64 extra field is consulted.
Patch directoryField32(std::size_t field, std::uint32_t value) {
    return
        [=](Bytes& bytes, const FixtureLayout& layout) { patch32(bytes, layout.directoryOffsets[0] + field, value); };
}

std::vector<HostileCase> openingCases() {
    const auto corrupted = [](const char* text) { return SlideError::corruptedPackage(text); };
    const std::size_t zip64RecordFromEnd = 22 + 20 + 56;
    return {
        {"21 bytes", {}, [](Bytes& b, const FixtureLayout&) { b.resize(21); }, corrupted("missing ZIP end record")},
        {"a byte after the end record", plain, [](Bytes& b, const FixtureLayout&) { b.push_back(0); },
         corrupted("missing ZIP end record")},
        {"second disk", plain, [](Bytes& b, const FixtureLayout& l) { patch16(b, l.endRecordOffset + 4, 1); },
         corrupted("split ZIP is unsupported")},
        {"per-disk count differs", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.endRecordOffset + 8, 2); },
         corrupted("split ZIP is unsupported")},
        {"ZIP64 markers without locator", plain,
         [](Bytes& b, const FixtureLayout& l) {
             patch16(b, l.endRecordOffset + 8, 0xFFFF);
             patch16(b, l.endRecordOffset + 10, 0xFFFF);
         },
         corrupted("ZIP64 markers without record")},
        {"ZIP64 directory offset marker without locator", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 16, 0xFFFFFFFF); },
         corrupted("ZIP64 markers without record")},
        {"ZIP64 locator on another disk", zip64Archive(),
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset - 16, 1); }, corrupted("split ZIP64")},
        {"ZIP64 record offset with its top bit", zip64Archive(),
         [](Bytes& b, const FixtureLayout& l) { b[l.endRecordOffset - 5] = 0x80; },
         corrupted("ZIP64 integer overflow")},
        {"ZIP64 record signature", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd] = 'X'; },
         corrupted("invalid ZIP64 end record")},
        {"ZIP64 record too short", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd + 4] = 43; },
         corrupted("invalid ZIP64 layout")},
        {"ZIP64 entry counts differ", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd + 24] = 2; },
         corrupted("invalid ZIP64 layout")},
        {"directory offset one off", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 16, l.directoryOffset + 1); },
         corrupted("invalid ZIP directory bounds")},
        {"directory beyond the data", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 12, 0x7FFFFFFF); },
         corrupted("invalid ZIP directory bounds")},
        {"more entries than the directory holds", plain,
         [](Bytes& b, const FixtureLayout& l) {
             patch16(b, l.endRecordOffset + 8, 2);
             patch16(b, l.endRecordOffset + 10, 2);
         },
         corrupted("invalid ZIP directory entry")},
        {"directory record signature", plain,
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffsets[0] + 2] = 9; },
         corrupted("invalid ZIP directory entry")},
        {"fewer entries than the directory holds", two,
         [](Bytes& b, const FixtureLayout& l) {
             patch16(b, l.endRecordOffset + 8, 1);
             patch16(b, l.endRecordOffset + 10, 1);
         },
         corrupted("ZIP directory count mismatch")},
        {"encrypted (bit 0)",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.flags = 1; })}},
         nullptr,
         SlideError::unsupportedContainer("encrypted ZIP")},
        {"strong encryption (bit 6)",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.flags = 0x40; })}},
         nullptr,
         SlideError::unsupportedContainer("encrypted ZIP")},
        {"method 12", {{entry("a.xml", "x", 12)}}, nullptr, SlideError::unsupportedContainer("ZIP method 12")},
        {"comment length past the directory", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 32, 40); },
         corrupted("ZIP directory entry overflow")},
        {"duplicate name",
         {{entry("ppt/a.xml"), entry("ppt/a.xml")}},
         nullptr,
         corrupted("duplicate ZIP part ppt/a.xml")},
        {"ZIP64 value without extra field", plain, directoryField32(20, 0xFFFFFFFF),
         corrupted("missing ZIP64 extra field")},
        {"ZIP64 disk marker without extra field", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 34, 0xFFFF); },
         corrupted("missing ZIP64 extra field")},
        {"extra sub-field longer than the extra field",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {0x99, 0x99, 10, 0, 1, 2}; })}},
         directoryField32(20, 0xFFFFFFFF),
         corrupted("invalid ZIP extra field")},
        {"ZIP64 field too short for the size",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {1, 0, 4, 0, 1, 2, 3, 4}; })}},
         directoryField32(24, 0xFFFFFFFF),
         corrupted("short ZIP64 extra field")},
        {"ZIP64 field too short for the disk",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {1, 0, 2, 0, 0, 0}; })}},
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 34, 0xFFFF); },
         corrupted("short ZIP64 disk field")},
        {"ZIP64 size with its top bit",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = zip64Field({0x8000000000000000ULL}); })}},
         directoryField32(24, 0xFFFFFFFF),
         corrupted("ZIP64 integer overflow")},
        {"ZIP64 size beyond 32 bits",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = zip64Field({0xFFFFFFFF}); })}},
         directoryField32(24, 0xFFFFFFFF),
         SlideError::unsupportedContainer("ZIP part exceeds the zlib buffer size")},
        {"entry on disk 1",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.disk = 1; })}},
         nullptr,
         corrupted("split ZIP entry")},
        {"ZIP64 entry on disk 2",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       e.directoryExtra = {1, 0, 4, 0, 2, 0, 0, 0};
                       e.disk = 0xFFFF;
                   })}},
         nullptr,
         corrupted("split ZIP entry")},
        {"local flags differ",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localFlags = 0x0800; })}},
         nullptr,
         corrupted("invalid local ZIP header")},
        {"local header offset into the directory", plain, directoryField32(42, 0x7FFFFFF0),
         corrupted("invalid local ZIP header")},
        {"local name differs", plain, [](Bytes& b, const FixtureLayout& l) { b[l.localOffsets[0] + 30] = 'P'; },
         corrupted("local ZIP name mismatch")},
        {"local size one more",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localExpandedSize = 9; })}},
         nullptr,
         corrupted("local ZIP size or CRC mismatch")},
        {"local size one less",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localExpandedSize = 7; })}},
         nullptr,
         corrupted("local ZIP size or CRC mismatch")},
        {"local CRC differs", plain, [](Bytes& b, const FixtureLayout& l) { b[l.localOffsets[0] + 14] ^= 1; },
         corrupted("local ZIP size or CRC mismatch")},
        {"payload into the directory",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       e.compressedSize = 400;
                       e.localCompressedSize = 0xFFFFFFFF;
                   })}},
         nullptr,
         corrupted("ZIP entry overlaps directory")},
        {"stored sizes differ",
         {{changed(entry("a.xml", "abc", 0),
                   [](FixtureEntry& e) {
                       e.expandedSize = 4;
                       e.localExpandedSize = 0xFFFFFFFF;
                   })}},
         nullptr,
         corrupted("stored ZIP size mismatch")},
        {"descriptor CRC differs",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 12] ^= 1; },
         corrupted("invalid ZIP data descriptor")},
        {"descriptor past the directory",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withoutSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.directoryOffsets[0] + 20, 0); },
         corrupted("invalid ZIP data descriptor")},
        {"descriptor size differs",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 8] ^= 1; },
         corrupted("ZIP descriptor mismatch")},
        {"ZIP64 descriptor size differs",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       e.descriptor = Descriptor::withSignature;
                       e.zip64 = true;
                   })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 8] ^= 1; },
         corrupted("ZIP64 descriptor mismatch")},
        {"payload runs into the next local header",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       e.payload = deflated(e.content);
                       e.compressedSize = e.payload->size() + 10;
                       e.localCompressedSize = 0xFFFFFFFF;
                   }),
           entry("b.xml")}},
         nullptr,
         corrupted("overlapping ZIP entries")},
    };
}

TEST(PackageArchiveHostile, OpeningFailsWithTheFaultNamed) {
    for (const HostileCase& c : openingCases()) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = built(c);
        EXPECT_EQ(slideErrorOf([&] { PackageArchive{bytes}; }), c.expected);
    }
}

TEST(PackageArchiveHostile, UnsafeNamesAreRefused) {
    const std::vector<std::string> unsafe = {"",
                                             "/ppt/a.xml",
                                             "ppt\\a.xml",
                                             std::string("ppt/a\0.xml", 10),
                                             "ppt/../a.xml",
                                             "..",
                                             "../a.xml",
                                             "ppt/./a.xml",
                                             ".",
                                             "ppt//a.xml",
                                             "c:a.xml",
                                             "ppt/a:b.xml",
                                             "\xFF.xml",
                                             "\xC0\xAF.xml",
                                             "\xED\xA0\x80.xml"};
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(testing::PrintToString(name));
        FixtureEntry bad = entry("x");
        bad.rawName = bytesOf(name);
        const Bytes bytes = build({{bad}});
        EXPECT_EQ(slideErrorOf([&] { PackageArchive{bytes}; }), SlideError::corruptedPackage("unsafe ZIP part name"));
    }
    for (const char* name : {"[Content_Types].xml", "ppt/slides/_rels/slide1.xml.rels", "a/.b", "ppt/", "..a"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PackageArchive(build({{entry(name)}})).paths().at(0), name);
    }
}

TEST(PackageArchiveHostile, ReadingChecksTheStreamLengthsAndCRC) {
    const std::string content(2000, 'q');
    struct ReadCase {
        std::string what;
        FixtureEntry entry;
        std::string expected;
    };
    const std::vector<ReadCase> cases = {
        {"expands to one byte more",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     e.expandedSize = 1999;
                     e.localExpandedSize = 1999;
                 }),
         "deflate length mismatch in a.xml"},
        {"expands to one byte less",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     e.expandedSize = 2001;
                     e.localExpandedSize = 2001;
                 }),
         "deflate length mismatch in a.xml"},
        {"bytes after the end of the deflate stream",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     e.payload = deflated(e.content);
                     e.payload->push_back(0);
                     e.payload->push_back(0);
                 }),
         "deflate length mismatch in a.xml"},
        {"not a deflate stream", changed(entry("a.xml", content), [](FixtureEntry& e) { e.payload = Bytes(40, 0xFF); }),
         "invalid deflate stream in a.xml"},
        {"truncated deflate stream",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     e.payload = deflated(e.content);
                     e.payload->pop_back();
                 }),
         "invalid deflate stream in a.xml"},
        {"stored content flipped",
         changed(entry("a.xml", content, 0),
                 [](FixtureEntry& e) { e.payload = bytesOf(std::string(1999, 'q') + "r"); }),
         "CRC mismatch in a.xml"},
        {"deflated content flipped",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) { e.payload = deflated(bytesOf(std::string(1999, 'q') + "r")); }),
         "CRC mismatch in a.xml"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageArchive archive(build({{c.entry}}));
        EXPECT_EQ(slideErrorOf([&] { archive.read("a.xml"); }), SlideError::corruptedPackage(c.expected));
    }
}

TEST(PackageArchiveHostile, ALyingDirectoryDoesNotMakeReadAllocateMore) {
    // Claims 10 bytes but inflates to 2,000: read fails once its 11-byte buffer is full.
    FixtureEntry lying = entry("a.xml", std::string(2000, 'z'));
    lying.expandedSize = 10;
    lying.localExpandedSize = 10;
    const PackageArchive archive(build({{lying}}));
    EXPECT_EQ(slideErrorOf([&] { archive.read("a.xml"); }),
              SlideError::corruptedPackage("deflate length mismatch in a.xml"));
}

}  // namespace
}  // namespace SlideCore
