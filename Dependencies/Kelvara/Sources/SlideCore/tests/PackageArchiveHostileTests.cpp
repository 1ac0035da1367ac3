// Hostile and broken archives: each fails cleanly with the error that names its fault.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Files.hpp>
#include <SlideCore/PackageArchive.hpp>

#include "SlideErrorMatching.hpp"
#include "TemporaryFolder.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;
using Descriptor = FixtureEntry::Descriptor;

// The default content is 8 bytes long, which is why the size cases below use 9 and 7 as one more
// and one less. Method 8 is deflate, 0 is stored.
FixtureEntry entry(std::string name, std::string content = "<p:sld/>", std::uint16_t method = 8) {
    FixtureEntry result;
    result.name = std::move(name);
    result.content = bytesOf(content);
    result.method = method;
    return result;
}

template <class Change>
FixtureEntry changed(FixtureEntry base, Change change) {
    // Works on its own copy and returns it, so an altered entry can be written inline in the
    // tables below.
    change(base);
    return base;
}

// Lays out an extra sub-field as a 2-byte id, a 2-byte length and 8-byte values. One value gives
// id 1, length 8 and 12 bytes in total.
Bytes zip64Field(std::vector<std::uint64_t> values, std::uint16_t id = 1) {
    Bytes field;
    put16(field, id);
    put16(field, values.size() * 8);
    for (const std::uint64_t value : values) put64(field, value);
    return field;
}

using Patch = std::function<void(Bytes&, const FixtureLayout&)>;

// A case can be spoilt in two ways: through the entry fields, which the fixture writes as told, or
// through patch, which edits the finished bytes. An empty patch leaves them as built.
struct HostileCase {
    std::string what;
    FixtureArchive archive;
    Patch patch;
    SlideError expected;
};

Bytes built(const HostileCase& c) {
    FixtureLayout layout;
    // The build fills in layout, so it has to run before the patch, which finds its targets by
    // those offsets. They describe the bytes before patching.
    Bytes bytes = build(c.archive, &layout);
    if (c.patch) c.patch(bytes, layout);
    return bytes;
}

// Shared by many cases and never altered by them, since patches act on the built bytes.
const FixtureArchive plain{{entry("ppt/slides/slide1.xml")}};
const FixtureArchive two{{entry("a.xml", std::string(500, 'a')), entry("b.xml")}};

FixtureArchive zip64Archive() {
    // Uses ZIP64 in both the entry and the closing records, so the cases have a locator and a
    // ZIP64 end record to damage.
    FixtureEntry wide = entry("a.xml");
    wide.zip64 = true;
    return FixtureArchive{{wide}, {}, true};
}

// Sets the marker value in a directory record field so the ZIP64 extra field is consulted.
Patch directoryField32(std::size_t field, std::uint32_t value) {
    // The field is an offset within the first directory record: 20 is the compressed size, 24 the
    // expanded size, 42 the local header offset. Captured by value because the lambda outlives
    // this call.
    return
        [=](Bytes& bytes, const FixtureLayout& layout) { patch32(bytes, layout.directoryOffsets[0] + field, value); };
}

// Each case pairs an archive with the exact error that opening must give, and the same table
// serves reading from memory and from a file. In the end record, offset 4 is the disk number, 8
// and 10 are the entry counts for this disk and in total, 12 is the directory size and 16 its
// offset.
std::vector<HostileCase> openingCases() {
    const auto corrupted = [](const char* text) { return SlideError::corruptedPackage(text); };
    // Sizes of the end record, the ZIP64 locator and the ZIP64 end record, which close the file in
    // reverse order. As zip64Archive has no comment, the ZIP64 record starts 98 bytes before the
    // end. Its byte 4 begins a length that must be at least 44, so 43 is too short, and byte 24
    // begins the count for this disk.
    const std::size_t zip64RecordFromEnd = 22 + 20 + 56;
    // The first two cases sit on the limits: an end record takes 22 bytes, so 21 cannot hold one,
    // and a comment holds at most 65,535 bytes, so 65,536 more push the record out of reach. The
    // 20-byte locator lies just before the end record. Its disk number is 16 bytes before it, and
    // the 8-byte offset ends 5 bytes before it, so setting that last byte to 0x80 sets the top
    // bit.
    return {
        {"21 bytes",
         {},
         [](Bytes& b, const FixtureLayout&) { b.resize(21); },
         corrupted("ZIP終端レコードがありません")},
        {"more bytes after the end record than a comment can hold", plain,
         [](Bytes& b, const FixtureLayout&) { b.resize(b.size() + 65'536, 0); },
         corrupted("ZIP終端レコードがありません")},
        {"second disk", plain, [](Bytes& b, const FixtureLayout& l) { patch16(b, l.endRecordOffset + 4, 1); },
         corrupted("分割ZIPは未対応です")},
        {"per-disk count differs", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.endRecordOffset + 8, 2); },
         corrupted("分割ZIPは未対応です")},
        {"ZIP64 markers without locator", plain,
         [](Bytes& b, const FixtureLayout& l) {
             // Both counts get the marker. Changing one alone would make them differ, which is the
             // split-archive error of the case above.
             patch16(b, l.endRecordOffset + 8, 0xFFFF);
             patch16(b, l.endRecordOffset + 10, 0xFFFF);
         },
         corrupted("ZIP64終端レコードのないZIP64標識")},
        {"ZIP64 directory offset marker without locator", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 16, 0xFFFFFFFF); },
         corrupted("ZIP64終端レコードのないZIP64標識")},
        {"ZIP64 locator on another disk", zip64Archive(),
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset - 16, 1); }, corrupted("分割ZIP64")},
        {"ZIP64 record offset with its top bit", zip64Archive(),
         [](Bytes& b, const FixtureLayout& l) { b[l.endRecordOffset - 5] = 0x80; }, corrupted("ZIP64の値の桁あふれ")},
        {"ZIP64 record signature", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd] = 'X'; },
         corrupted("不正なZIP64終端レコード")},
        {"ZIP64 record too short", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd + 4] = 43; },
         corrupted("不正なZIP64構造")},
        {"ZIP64 entry counts differ", zip64Archive(),
         [=](Bytes& b, const FixtureLayout&) { b[b.size() - zip64RecordFromEnd + 24] = 2; },
         corrupted("不正なZIP64構造")},
        {"directory offset one off", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 16, l.directoryOffset + 1); },
         corrupted("不正なZIP中央ディレクトリ範囲")},
        {"directory beyond the data", plain,
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.endRecordOffset + 12, 0x7FFFFFFF); },
         corrupted("不正なZIP中央ディレクトリ範囲")},
        {"more entries than the directory holds", plain,
         [](Bytes& b, const FixtureLayout& l) {
             // Both counts rise together to stay equal, so opening gets as far as looking for a
             // second directory record that is not there.
             patch16(b, l.endRecordOffset + 8, 2);
             patch16(b, l.endRecordOffset + 10, 2);
         },
         corrupted("不正なZIP中央ディレクトリ項目")},
        {"directory record signature", plain,
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffsets[0] + 2] = 9; },
         corrupted("不正なZIP中央ディレクトリ項目")},
        {"fewer entries than the directory holds", two,
         [](Bytes& b, const FixtureLayout& l) {
             // The opposite: the walk stops after one record while bytes of the directory remain.
             patch16(b, l.endRecordOffset + 8, 1);
             patch16(b, l.endRecordOffset + 10, 1);
         },
         corrupted("ZIP中央ディレクトリの項目数の不一致")},
        {"encrypted (bit 0)",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.flags = 1; })}},
         nullptr,
         SlideError::unsupportedContainer("暗号化ZIP")},
        {"strong encryption (bit 6)",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.flags = 0x40; })}},
         nullptr,
         SlideError::unsupportedContainer("暗号化ZIP")},
        {"method 12", {{entry("a.xml", "x", 12)}}, nullptr, SlideError::unsupportedContainer("ZIP圧縮方式 12")},
        {"comment length past the directory", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 32, 40); },
         corrupted("ZIP中央ディレクトリ項目のはみ出し")},
        {"duplicate name",
         {{entry("ppt/a.xml"), entry("ppt/a.xml")}},
         nullptr,
         corrupted("重複したZIPパーツ: ppt/a.xml")},
        {"ZIP64 value without extra field", plain, directoryField32(20, 0xFFFFFFFF),
         corrupted("ZIP64拡張フィールドがありません")},
        {"ZIP64 disk marker without extra field", plain,
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 34, 0xFFFF); },
         corrupted("ZIP64拡張フィールドがありません")},
        {"extra sub-field longer than the extra field",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {0x99, 0x99, 10, 0, 1, 2}; })}},
         directoryField32(20, 0xFFFFFFFF),
         corrupted("不正なZIP拡張フィールド")},
        {"ZIP64 field too short for the size",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {1, 0, 4, 0, 1, 2, 3, 4}; })}},
         directoryField32(24, 0xFFFFFFFF),
         corrupted("短すぎるZIP64拡張フィールド")},
        {"ZIP64 field too short for the disk",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = {1, 0, 2, 0, 0, 0}; })}},
         [](Bytes& b, const FixtureLayout& l) { patch16(b, l.directoryOffsets[0] + 34, 0xFFFF); },
         corrupted("ZIP64拡張フィールドにディスク番号がありません")},
        {"ZIP64 size with its top bit",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = zip64Field({0x8000000000000000ULL}); })}},
         directoryField32(24, 0xFFFFFFFF),
         corrupted("ZIP64の値の桁あふれ")},
        {"ZIP64 size beyond 32 bits",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.directoryExtra = zip64Field({0xFFFFFFFF}); })}},
         directoryField32(24, 0xFFFFFFFF),
         SlideError::unsupportedContainer("zlibの扱える大きさを超えるZIPパーツ")},
        {"entry on disk 1",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.disk = 1; })}},
         nullptr,
         corrupted("分割ZIPの項目")},
        {"ZIP64 entry on disk 2",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       // Id 1, length 4, then disk number 2 as a 32-bit value. A ZIP64 field holds
                       // values just for the header fields that carry a marker. Here that is the
                       // disk alone, so no sizes come before it.
                       e.directoryExtra = {1, 0, 4, 0, 2, 0, 0, 0};
                       // The marker that sends the reader to the extra field for the disk number.
                       e.disk = 0xFFFF;
                   })}},
         nullptr,
         corrupted("分割ZIPの項目")},
        {"local flags differ",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localFlags = 0x0800; })}},
         nullptr,
         corrupted("不正なZIPローカルヘッダー")},
        {"local header offset into the directory", plain, directoryField32(42, 0x7FFFFFF0),
         corrupted("不正なZIPローカルヘッダー")},
        {"local name differs", plain, [](Bytes& b, const FixtureLayout& l) { b[l.localOffsets[0] + 30] = 'P'; },
         corrupted("ZIPローカルヘッダーの名前の不一致")},
        {"local size one more",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localExpandedSize = 9; })}},
         nullptr,
         corrupted("ZIPローカルヘッダーのサイズまたはCRCの不一致")},
        {"local size one less",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.localExpandedSize = 7; })}},
         nullptr,
         corrupted("ZIPローカルヘッダーのサイズまたはCRCの不一致")},
        {"local CRC differs", plain, [](Bytes& b, const FixtureLayout& l) { b[l.localOffsets[0] + 14] ^= 1; },
         corrupted("ZIPローカルヘッダーのサイズまたはCRCの不一致")},
        {"payload into the directory",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       // The real payload is a few bytes, so 400 reaches past the start of the
                       // directory.
                       e.compressedSize = 400;
                       // The local header carries the ZIP64 marker here, not a plain size that
                       // would contradict the 400 in the directory.
                       e.localCompressedSize = 0xFFFFFFFF;
                   })}},
         nullptr,
         corrupted("中央ディレクトリに重なるZIP項目")},
        {"stored sizes differ",
         {{changed(entry("a.xml", "abc", 0),
                   [](FixtureEntry& e) {
                       // Stored data is not compressed, so its two sizes must match. "abc" takes 3
                       // bytes and the directory claims that it expands to 4.
                       e.expandedSize = 4;
                       e.localExpandedSize = 0xFFFFFFFF;
                   })}},
         nullptr,
         corrupted("無圧縮ZIP項目のサイズの不一致")},
        {"descriptor CRC differs",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 12] ^= 1; },
         corrupted("不正なZIPデータ記述子")},
        {"descriptor past the directory",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withoutSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { patch32(b, l.directoryOffsets[0] + 20, 0); },
         corrupted("不正なZIPデータ記述子")},
        {"descriptor size differs",
         {{changed(entry("a.xml"), [](FixtureEntry& e) { e.descriptor = Descriptor::withSignature; })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 8] ^= 1; },
         corrupted("ZIPデータ記述子のサイズの不一致")},
        {"ZIP64 descriptor size differs",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       // The descriptor of a lone entry ends where the directory begins. With a
                       // signature it holds 4 bytes each of signature, CRC, compressed and
                       // expanded size, so 12 bytes back is the CRC and 8 back the compressed
                       // size. ZIP64 widens both sizes to 8 bytes, and then 8 back is the low byte
                       // of the expanded size.
                       e.descriptor = Descriptor::withSignature;
                       e.zip64 = true;
                   })}},
         [](Bytes& b, const FixtureLayout& l) { b[l.directoryOffset - 8] ^= 1; },
         corrupted("ZIP64データ記述子のサイズの不一致")},
        {"payload runs into the next local header",
         {{changed(entry("a.xml"),
                   [](FixtureEntry& e) {
                       // Set explicitly so that its length is known for the next line.
                       e.payload = deflated(e.content);
                       // Ten bytes too many end inside the local header of b.xml and well short of
                       // the directory, so the error is about overlapping entries and not about
                       // the directory.
                       e.compressedSize = e.payload->size() + 10;
                       e.localCompressedSize = 0xFFFFFFFF;
                   }),
           entry("b.xml")}},
         nullptr,
         corrupted("重なり合うZIP項目")},
    };
}

TEST(PackageArchiveHostile, OpeningFailsWithTheFaultNamed) {
    for (const HostileCase& c : openingCases()) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = built(c);
        // Nothing is read here: constructing the archive must be enough to raise the error.
        EXPECT_EQ(slideErrorOf([&] { PackageArchive{bytes}; }), c.expected);
    }
}

TEST(PackageArchiveHostile, UnsafeNamesAreRefused) {
    // The NUL name needs its length, 10, spelled out, or the string would end at "ppt/a". The last
    // three are not valid UTF-8: a byte that never occurs in it, an overlong form of "/", and an
    // encoded surrogate.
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
        // Prints the bytes escaped, so names with a NUL or broken UTF-8 stay readable in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(name));
        FixtureEntry bad = entry("x");
        // The bytes under test go in as a raw name, while the entry itself is an ordinary one.
        bad.rawName = bytesOf(name);
        const Bytes bytes = build({{bad}});
        EXPECT_EQ(slideErrorOf([&] { PackageArchive{bytes}; }), SlideError::corruptedPackage("安全でないZIPパーツ名"));
    }
    // Near misses that must pass. ".b" and "..a" begin with dots but are not "." or "..", and one
    // slash at the end is allowed although an empty segment in the middle is not.
    for (const char* name : {"[Content_Types].xml", "ppt/slides/_rels/slide1.xml.rels", "a/.b", "ppt/", "..a"}) {
        SCOPED_TRACE(name);
        // The name comes back exactly as stored, trailing slash included.
        EXPECT_EQ(PackageArchive(build({{entry(name)}})).paths().at(0), name);
    }
}

// A part of a few kilobytes is inflated at once and one of megabytes in steps: both refuse alike.
class ReadingChecks : public testing::TestWithParam<std::size_t> {};

// Runs once for each size in the instantiation below, with content of one repeated letter.
TEST_P(ReadingChecks, TheStreamLengthsAndCRC) {
    const std::size_t size = GetParam();
    const std::string content(size, 'q');
    const auto declared = static_cast<std::int64_t>(size);
    struct ReadCase {
        std::string what;
        FixtureEntry entry;
        std::string expected;
    };
    // These archives open without complaint and fail on reading. The invalid stream is sized to
    // get past the check on what its data could expand to: 5,000,000 bytes of content give 5,040
    // bytes, and at deflate's limit of about 1032 to 1 that could make 5.2 million. Its first
    // byte, 0xFF, already announces a reserved block type. The flipped contents keep their length
    // and change the last letter, so nothing but the CRC gives them away.
    const std::vector<ReadCase> cases = {
        {"expands to one byte more",
         changed(entry("a.xml", content),
                 [&](FixtureEntry& e) {
                     // Directory and local header tell the same lie. If they differed, opening
                     // would refuse the archive before read was reached.
                     e.expandedSize = declared - 1;
                     e.localExpandedSize = declared - 1;
                 }),
         "展開後の長さの不一致: a.xml"},
        {"expands to one byte less",
         changed(entry("a.xml", content),
                 [&](FixtureEntry& e) {
                     e.expandedSize = declared + 1;
                     e.localExpandedSize = declared + 1;
                 }),
         "展開後の長さの不一致: a.xml"},
        {"bytes after the end of the deflate stream",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     // The stream is whole and expands to the right length. The two bytes left
                     // over after its end are what read objects to.
                     e.payload = deflated(e.content);
                     e.payload->push_back(0);
                     e.payload->push_back(0);
                 }),
         "展開後の長さの不一致: a.xml"},
        // Within the part cap, but more than deflate can make of its data: refused before 100 MB are cleared.
        {"claims more than its data can expand to",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     // At about 1032 to 1, this size would need some 97,000 bytes of compressed
                     // data, far more than either run of one letter takes up.
                     e.expandedSize = 100'000'000;
                     e.localExpandedSize = 100'000'000;
                 }),
         "展開後の長さが圧縮データを超えています: a.xml"},
        // Long enough that it could expand to the size declared.
        {"not a deflate stream",
         changed(entry("a.xml", content), [&](FixtureEntry& e) { e.payload = Bytes(40 + size / 1000, 0xFF); }),
         "不正な圧縮データ: a.xml"},
        {"truncated deflate stream",
         changed(entry("a.xml", content),
                 [](FixtureEntry& e) {
                     e.payload = deflated(e.content);
                     // Without its last byte the stream never reaches its end, which is reported
                     // as bad data and not as a wrong length.
                     e.payload->pop_back();
                 }),
         "不正な圧縮データ: a.xml"},
        {"stored content flipped",
         changed(entry("a.xml", content, 0),
                 [&](FixtureEntry& e) { e.payload = bytesOf(std::string(size - 1, 'q') + "r"); }),
         "CRCの不一致: a.xml"},
        {"deflated content flipped",
         changed(entry("a.xml", content),
                 [&](FixtureEntry& e) { e.payload = deflated(bytesOf(std::string(size - 1, 'q') + "r")); }),
         "CRCの不一致: a.xml"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened outside slideErrorOf on purpose: an error raised by opening must not pass for the
        // one expected from read.
        const PackageArchive archive(build({{c.entry}}));
        EXPECT_EQ(slideErrorOf([&] { archive.read("a.xml"); }), SlideError::corruptedPackage(c.expected));
    }
}

// One size for each way of inflating, so both paths run through the same table.
INSTANTIATE_TEST_SUITE_P(PackageArchiveHostile, ReadingChecks, testing::Values(2'000, 5'000'000));

TEST(PackageArchiveHostile, ALyingDirectoryDoesNotMakeReadAllocateMore) {
    // Claims 10 bytes but inflates to 2,000: read fails once a buffer of the claimed size is full.
    FixtureEntry lying = entry("a.xml", std::string(2000, 'z'));
    // Both headers claim 10, so the archive opens and the lie comes out in read.
    lying.expandedSize = 10;
    lying.localExpandedSize = 10;
    const PackageArchive archive(build({{lying}}));
    EXPECT_EQ(slideErrorOf([&] { archive.read("a.xml"); }),
              SlideError::corruptedPackage("展開後の長さの不一致: a.xml"));
}

// The archive read in place from a file holding these bytes.
class InPlace {
public:
    // The file is written once, here. Each call to open then opens it afresh, so one object can
    // serve several sets of limits.
    explicit InPlace(const Bytes& bytes) { writeSettledFile(path(), bytes); }
    std::filesystem::path path() const { return folder_ / "deck.pptx"; }
    PackageArchive open(const PackageLimits& limits = {},
                        const std::function<void(std::size_t)>& entriesFound = {}) const {
        std::optional<Platform::UnchangedFile> file = Platform::UnchangedFile::open(path());
        // A different type from SlideError, so trouble with the fixture is not mistaken for an
        // error of the archive.
        if (!file) throw std::runtime_error("the file was not settled");
        // The opened file is moved into the archive, which keeps it for its later reads.
        return PackageArchive(std::move(*file), limits, entriesFound);
    }

private:
    // Members are set up before the constructor body runs, and the body needs this one through
    // path(). Keep the InPlace object alive while an archive opened from it is in use.
    TemporaryFolder folder_;
};

TEST(PackageArchiveHostile, InPlaceReadingFailsAsReadingFromMemory) {
    for (const HostileCase& c : openingCases()) {
        SCOPED_TRACE(c.what);
        const InPlace file(built(c));
        EXPECT_EQ(slideErrorOf([&] { (void)file.open(); }), c.expected);
    }
    // Two parts that fail on reading share an archive with a good one, which shows that a failed
    // read does not spoil the reads after it.
    FixtureEntry lying = entry("a.xml", std::string(2000, 'z'));
    lying.expandedSize = 10;
    lying.localExpandedSize = 10;
    FixtureEntry flipped = entry("b.xml", std::string(2000, 'q'), 0);
    // 1,999 letters and one other make the same 2,000 bytes, so the length agrees and the CRC does
    // not.
    flipped.payload = bytesOf(std::string(1999, 'q') + "r");
    const InPlace file(build({{lying, flipped, entry("c.xml")}}));
    const PackageArchive archive = file.open();
    EXPECT_EQ(slideErrorOf([&] { archive.read("a.xml"); }),
              SlideError::corruptedPackage("展開後の長さの不一致: a.xml"));
    EXPECT_EQ(slideErrorOf([&] { archive.read("b.xml"); }), SlideError::corruptedPackage("CRCの不一致: b.xml"));
    // A part that is never read is never checked: the others read as they are.
    EXPECT_EQ(textOf(archive.read("c.xml")), "<p:sld/>");

    PackageLimits limits;
    // The archive has three entries, one over this limit.
    limits.maxEntries = 2;
    EXPECT_EQ(slideErrorOf([&] { (void)file.open(limits); }), SlideError::limitExceeded("ZIPの項目数"));
    // Back to the defaults first, or the entry limit would still be the one to fail.
    limits = PackageLimits{};
    // b.xml declares 2,000 bytes, one over. The limit is applied to declared sizes while opening,
    // before any part is read.
    limits.maxPartBytes = 1999;
    EXPECT_EQ(slideErrorOf([&] { (void)file.open(limits); }), SlideError::limitExceeded("ZIPの展開後バイト数"));
}

TEST(PackageArchiveHostile, InPlaceOpeningTellsTheEntryCountBeforeWalkingTheDirectory) {
    std::vector<std::size_t> told;
    // Keeps each count it is given, so comparing the whole vector checks the value and also that
    // the call came exactly once.
    const auto tell = [&](std::size_t count) { told.push_back(count); };
    const InPlace intact(build({{entry("a.xml"), entry("b.xml"), entry("c.xml")}}));
    EXPECT_EQ(intact.open({}, tell).entries().size(), 3u);
    EXPECT_EQ(told, std::vector<std::size_t>{3});

    // Told before the walk, which then finds the second name repeated.
    told.clear();
    const InPlace repeated(build({{entry("a.xml"), entry("a.xml")}}));
    EXPECT_EQ(slideErrorOf([&] { (void)repeated.open({}, tell); }),
              SlideError::corruptedPackage("重複したZIPパーツ: a.xml"));
    EXPECT_EQ(told, std::vector<std::size_t>{2});

    // A count over the limit is refused before anyone is told it.
    told.clear();
    // The intact archive holds three entries, so a limit of two refuses it.
    PackageLimits limits;
    limits.maxEntries = 2;
    EXPECT_EQ(slideErrorOf([&] { (void)intact.open(limits, tell); }), SlideError::limitExceeded("ZIPの項目数"));
    EXPECT_TRUE(told.empty());
}

TEST(PackageArchiveHostile, AFileChangedAfterOpeningFailsCleanly) {
    // Stored parts, so that cutting the file in half cuts into the middle one.
    const std::string content(5000, 'k');
    // The file comes to roughly 15,300 bytes, and b.xml's data lies at about 5,070 to 10,070. Half
    // the file, about 7,600, therefore falls inside it.
    const Bytes bytes = build({{entry("a.xml", content, 0), entry("b.xml", content, 0), entry("c.xml", content, 0)}});
    const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>> changes = {
        {"cut short", [&](const auto& path) { std::filesystem::resize_file(path, bytes.size() / 2); }},
        {"emptied", [&](const auto& path) { std::filesystem::resize_file(path, 0); }},
        {"rewritten in place with other bytes",
         [&](const auto& path) {
             Bytes other = bytes;
             // XOR with 0x55 alters each byte it touches and keeps the file's length, so the size
             // alone cannot reveal this change. The altered half takes in b.xml's local header.
             for (std::size_t i = 0; i < other.size() / 2; ++i) other[i] ^= 0x55;
             writeFile(path, other);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A new file for each change, since the one before it is left damaged.
        const InPlace file(bytes);
        const PackageArchive archive = file.open();
        // Shows the part was readable before the change. The same part must fail afterwards, so an
        // earlier success may not be served again.
        EXPECT_EQ(textOf(archive.read("b.xml")), content);
        change(file.path());
        const SlideError changed = SlideError::corruptedPackage("開いた後にファイルが変更されました");
        // Reading a part, fetching its compressed bytes and taking the whole archive must give
        // this one error, not a CRC or length error caused by the altered bytes.
        EXPECT_EQ(slideErrorOf([&] { archive.read("b.xml"); }), changed);
        EXPECT_EQ(slideErrorOf([&] { archive.compressedBytes("b.xml"); }), changed);
        EXPECT_EQ(slideErrorOf([&] { (void)archive.data(); }), changed);
    }
}

TEST(PackageArchiveHostile, InPlaceReadingGivesTheBytesOfTheFile) {
    // The archive mixes the layouts that change how an entry is found and measured: stored and
    // deflated data, a data descriptor, ZIP64 sizes, ZIP64 closing records and a 300-byte comment
    // after the end record.
    FixtureEntry described = entry("ppt/slides/slide2.xml", std::string(9000, 'd'));
    described.descriptor = Descriptor::withSignature;
    FixtureEntry wide = entry("ppt/media/image1.png", "\x89PNG", 0);
    wide.zip64 = true;
    // Parts far apart, so the local headers lie outside what one read of the walk brings in.
    const Bytes bytes =
        build({{entry("a.xml", std::string(70000, 'a'), 0), described, wide, entry("b.xml")}, Bytes(300, 'c'), true});
    const InPlace file(bytes);
    const PackageArchive archive = file.open();
    const PackageArchive memory(bytes);
    EXPECT_TRUE(archive.readsInPlace());
    EXPECT_FALSE(memory.readsInPlace());
    // Compared before the loop, which takes its names from the memory archive and looks them up in
    // both.
    EXPECT_EQ(archive.paths(), memory.paths());
    for (const std::string& name : memory.paths()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(archive.read(name), memory.read(name));
        EXPECT_EQ(archive.compressedBytes(name), memory.compressedBytes(name));
    }
    // The whole file comes back, comment and closing records included, not just the parts.
    EXPECT_EQ(*archive.data(), bytes);
    // A copy counts as the same archive. One opened separately from equal bytes does not, so this
    // compares identity and not content.
    EXPECT_TRUE(PackageArchive(archive).isSameArchive(archive));
    EXPECT_FALSE(memory.isSameArchive(archive));
}

}  // namespace
}  // namespace SlideCore
