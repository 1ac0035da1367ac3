/*
 * Builds ZIP archives in memory with the fixture's build, opens them with PackageArchive and
 * checks what comes back. Opening does much of the checking: the cases for duplicate names and for
 * limits expect the constructor itself to throw, before an entry is read. Failures are compared as
 * whole SlideError values, so changing the wording of a message breaks these tests too. The last
 * test checks Checksum by itself against the fixture's crcOf.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>
#include <SlideCore/Checksum.hpp>
#include <SlideCore/PackageArchive.hpp>

#include "SlideErrorMatching.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;
using Descriptor = FixtureEntry::Descriptor;

// 3008 bytes, 3000 of them the same letter, so the deflated form is far shorter than the content
// and the two cannot be mistaken for each other in a comparison.
const Bytes slideXML = bytesOf(std::string(3000, 'x') + "<p:sld/>");

// Method 8 is deflate and 0 is stored, the numbers the ZIP format uses. Descriptor and zip64 keep
// the fixture's defaults unless the caller sets them on the result.
FixtureEntry entry(std::string name, Bytes content, std::uint16_t method = 8) {
    FixtureEntry result;
    result.name = std::move(name);
    result.content = std::move(content);
    result.method = method;
    return result;
}

TEST(PackageArchive, ReadsStoredDeflatedAndDescribedEntries) {
    FixtureEntry withSignature = entry("ppt/slides/slide1.xml", slideXML);
    withSignature.descriptor = Descriptor::withSignature;
    FixtureEntry withoutSignature = entry("ppt/slides/slide2.xml", slideXML);
    withoutSignature.descriptor = Descriptor::withoutSignature;
    FixtureEntry zip64 = entry("ppt/media/image1.png", bytesOf("\x89PNG"), 0);
    zip64.zip64 = true;
    const Bytes bytes = build({{entry("[Content_Types].xml", bytesOf("<Types/>"), 0), entry("_rels/.rels", slideXML),
                                withSignature, withoutSignature, zip64, entry("ppt/empty.xml", {}, 8)}});

    const PackageArchive archive(bytes);
    // The paths come in the order the entries were written, not sorted: sorting would move
    // ppt/empty.xml ahead of ppt/media/image1.png.
    EXPECT_EQ(archive.paths(),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "ppt/slides/slide1.xml",
                                        "ppt/slides/slide2.xml", "ppt/media/image1.png", "ppt/empty.xml"}));
    EXPECT_EQ(archive.entries().size(), 6u);
    EXPECT_EQ(textOf(archive.read("[Content_Types].xml")), "<Types/>");
    for (const char* name : {"_rels/.rels", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(archive.read(name), slideXML);
        const PackageArchive::Entry& found = archive.entries().at(name);
        EXPECT_EQ(found.method, 8);
        EXPECT_EQ(found.expandedSize, static_cast<std::int64_t>(slideXML.size()));
        EXPECT_EQ(found.crc, crcOf(slideXML));
        // The compressed bytes are returned without being expanded. The comparison holds only
        // while the fixture's deflated uses the same settings as build.
        EXPECT_EQ(archive.compressedBytes(name), deflated(slideXML));
    }
    EXPECT_EQ(textOf(archive.read("ppt/media/image1.png")), "\x89PNG");
    EXPECT_TRUE(archive.read("ppt/empty.xml").empty());
}

TEST(PackageArchive, EmptyArchivesAndCommentsUpToTheLargest) {
    // An archive without entries is valid and opens as an empty one, not as a damaged package.
    EXPECT_TRUE(PackageArchive(build({})).entries().empty());
    EXPECT_TRUE(PackageArchive(std::make_shared<const Bytes>(build({}))).paths().empty());

    // 65,535 is the most a 16-bit comment length can state. The 22-byte end record then starts
    // 65,557 bytes before the end of the file, so a search that stops short of that distance would
    // miss it.
    FixtureArchive commented{{entry("a.xml", bytesOf("a"))}, Bytes(65'535, 'c')};
    EXPECT_EQ(textOf(PackageArchive(build(commented)).read("a.xml")), "a");

    // An end-record signature inside the comment whose own comment length does not reach the end is passed over.
    Bytes fakeEnd;
    put32(fakeEnd, 0x06054b50);
    // The zero fill completes a 22-byte end record whose comment length is 0. It claims that the
    // file stops right there, but one more byte, the z, follows, so the claim fails and the real
    // record must be found further back.
    fakeEnd.resize(22, 0);
    fakeEnd.push_back('z');
    commented.comment = fakeEnd;
    EXPECT_EQ(textOf(PackageArchive(build(commented)).read("a.xml")), "a");
}

TEST(PackageArchive, BytesAfterTheEndRecordAreLeftAlone) {
    struct Case {
        const char* what;
        Bytes comment;
        std::size_t trailing;
    };
    for (const Case& test : std::vector<Case>{{"one stray byte", {}, 1},
                                              {"a comment and then bytes", bytesOf("note"), 300},
                                              {"as many bytes as a comment can hold", {}, 65'535}}) {
        SCOPED_TRACE(test.what);
        Bytes bytes = build(FixtureArchive{{entry("a.xml", bytesOf("a"))}, test.comment});
        // No end record reaches the end of the file now, so the reader cannot insist on an exact
        // fit. In the second case the record and its 4-byte comment stop 300 bytes short.
        bytes.resize(bytes.size() + test.trailing, 0x0A);
        const PackageArchive archive(bytes);
        EXPECT_EQ(archive.paths(), std::vector<std::string>{"a.xml"});
        EXPECT_EQ(textOf(archive.read("a.xml")), "a");
    }
}

TEST(PackageArchive, NamesCompareUnderCanonicalEquivalence) {
    const PackageArchive archive(build({{entry("ppt/media/caf\u00E9.png", bytesOf("img"))}}));
    EXPECT_EQ(textOf(archive.read("ppt/media/cafe\u0301.png")), "img");
    // The two names differ in bytes but are the same text, so a lookup could not tell the entries
    // apart. Opening refuses the pair instead of letting one hide the other.
    EXPECT_EQ(slideErrorOf([&] {
                  PackageArchive(build({{entry("caf\u00E9", {}), entry("cafe\u0301", {})}}));
              }),
              SlideError::corruptedPackage("重複したZIPパーツ: cafe\u0301"));
}

TEST(PackageArchive, EntryCountAndByteLimits) {
    // Three entries of 4, 4 and 2 bytes: the largest part is 4 and the total is 10. Each limit is
    // tried at exactly that value, which passes, and one below, which fails.
    const Bytes three = build({{entry("a", bytesOf("1234")), entry("b", bytesOf("1234")), entry("c", bytesOf("12"))}});
    const auto openWith = [&](PackageLimits limits) { return slideErrorOf([&] { PackageArchive(three, limits); }); };
    PackageLimits limits;
    limits.maxEntries = 3;
    EXPECT_EQ(openWith(limits), std::nullopt);
    limits.maxEntries = 2;
    EXPECT_EQ(openWith(limits), SlideError::limitExceeded("ZIPの項目数"));
    // Zero is refused as an invalid limit, with its own message, and is not treated as a limit
    // that the archive exceeds.
    limits.maxEntries = 0;
    EXPECT_EQ(openWith(limits), SlideError::limitExceeded("上限値が不正です"));

    // Starting again from the defaults is needed here, since the entry limit of 0 left from above
    // would make each later call fail for that reason.
    limits = PackageLimits{};
    limits.maxPartBytes = 4;
    limits.maxExpandedBytes = 10;
    EXPECT_EQ(openWith(limits), std::nullopt);
    limits.maxPartBytes = 3;
    EXPECT_EQ(openWith(limits), SlideError::limitExceeded("ZIPの展開後バイト数"));
    limits.maxPartBytes = 4;
    // Each part fits into 4 bytes, but 4 + 4 + 2 = 10 goes over the total of 9. The message is the
    // same as for a single part that is too large.
    limits.maxExpandedBytes = 9;
    EXPECT_EQ(openWith(limits), SlideError::limitExceeded("ZIPの展開後バイト数"));
    limits.maxExpandedBytes = -1;
    EXPECT_EQ(openWith(limits), SlideError::limitExceeded("上限値が不正です"));
}

TEST(PackageArchive, MissingEntries) {
    const PackageArchive archive(build({{entry("a.xml", bytesOf("a"))}}));
    EXPECT_EQ(slideErrorOf([&] { archive.read("b.xml"); }), SlideError::missingPart("b.xml"));
    // Letter case counts in names, so A.xml does not find a.xml, and the error carries the name as
    // it was asked for.
    EXPECT_EQ(slideErrorOf([&] { archive.compressedBytes("A.xml"); }), SlideError::missingPart("A.xml"));
}

TEST(PackageArchive, CancellationStopsOpeningAndReading) {
    const Bytes bytes = build({{entry("a.xml", slideXML)}});
    // Opened before the scope below begins, because opening under a cancelled token throws and
    // there would be no archive left to read from.
    const PackageArchive archive(bytes);
    Platform::CancellationToken token;
    token.cancel();
    // The calls below take no token. They see the cancellation through this scope, which therefore
    // has to stay alive until the end of the test.
    const Platform::CancellationScope scope(token);
    EXPECT_THROW(PackageArchive{bytes}, Platform::CancellationError);
    EXPECT_THROW(archive.read("a.xml"), Platform::CancellationError);
    EXPECT_THROW(Checksum::crc(slideXML), Platform::CancellationError);
}

TEST(Checksum, MatchesZlibInOnePieceAcrossChunks) {
    EXPECT_EQ(Checksum::crc({}), 0u);
    // 0xCBF43926 is the standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(Checksum::crc(bytesOf("123456789")), 0xCBF43926u);
    Bytes large(200'000);
    // The i * 7 term alone repeats every 256 bytes. Adding i / 300 shifts the pattern, so that
    // pieces taken twice or in the wrong order change the checksum: byte 300 is 2100 + 1 = 2101,
    // stored as 53.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
    EXPECT_EQ(Checksum::crc(large), crcOf(large));
}

}  // namespace
}  // namespace SlideCore
