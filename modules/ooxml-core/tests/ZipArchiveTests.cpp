#include "ErrorExpectations.hpp"

#include <OOXMLCore/CRC32.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <gtest/gtest.h>

using namespace OOXMLTestSupport;
using OOXMLCore::OOXMLError;
using OOXMLCore::ZipArchive;

namespace {

Bytes emptyEndRecord() {
    return PackageBuilder().build();
}

}  // namespace

TEST(CRC32, KnownValues) {
    EXPECT_EQ(OOXMLCore::CRC32::checksum({}), 0u);
    EXPECT_EQ(OOXMLCore::CRC32::checksum(toBytes("123456789")), 0xCBF43926u);
}

TEST(ZipArchive, ReadsStoredDeflatedAndDescribedEntries) {
    EntrySpec described;
    described.name = "ppt/slides/slide1.xml";
    described.content = toBytes(std::string(500, 'x'));
    described.descriptor = EntrySpec::Descriptor::withSignature;
    EntrySpec bare = described;
    bare.name = "ppt/slides/slide2.xml";
    bare.descriptor = EntrySpec::Descriptor::withoutSignature;
    EntrySpec wide;
    wide.name = "ppt/media/big.bin";
    wide.content = toBytes("wide entry");
    wide.zip64 = true;

    const auto bytes = PackageBuilder()
                           .add("[Content_Types].xml", "<Types/>")
                           .addStored("ppt/presentation.xml", "<p:presentation/>")
                           .add(described)
                           .add(bare)
                           .add(wide)
                           .build();
    const ZipArchive archive(bytes);
    EXPECT_EQ(archive.entryOrder(),
              (std::vector<std::string>{"[Content_Types].xml", "ppt/presentation.xml", "ppt/slides/slide1.xml",
                                        "ppt/slides/slide2.xml", "ppt/media/big.bin"}));
    EXPECT_TRUE(archive.usesZip64());
    EXPECT_EQ(archive.byteCount(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(toString(archive.read("[Content_Types].xml")), "<Types/>");
    EXPECT_EQ(toString(archive.read("ppt/presentation.xml")), "<p:presentation/>");
    EXPECT_EQ(archive.read("ppt/slides/slide1.xml"), described.content);
    EXPECT_EQ(archive.read("ppt/slides/slide2.xml"), described.content);
    EXPECT_EQ(toString(archive.read("ppt/media/big.bin")), "wide entry");

    const auto& entry = archive.entries().at("ppt/presentation.xml");
    EXPECT_EQ(entry.method, 0);
    EXPECT_EQ(entry.crc32, crc32(toBytes("<p:presentation/>")));
    EXPECT_EQ(entry.uncompressedSize, 17);
    EXPECT_EQ(entry.centralRecordLength, 46 + 20);
    EXPECT_EQ(archive.entries().at("ppt/slides/slide1.xml").flag & 0x8, 0x8);
    EXPECT_FALSE(archive.contains("PPT/presentation.xml"));
    EXPECT_EQ(thrownBy([&] { archive.read("PPT/presentation.xml"); }),
              OOXMLError::missingEntry("PPT/presentation.xml"));

    const ZipArchive copy = archive;
    EXPECT_EQ(copy.source().get(), archive.source().get());  // copies share the bytes
}

TEST(ZipArchive, EndRecordAndComment) {
    const ZipArchive empty(emptyEndRecord());
    EXPECT_TRUE(empty.entries().empty());
    EXPECT_TRUE(empty.comment().empty());
    EXPECT_FALSE(empty.usesZip64());

    const Bytes longest(65535, 'c');
    EXPECT_EQ(ZipArchive(PackageBuilder().comment(longest).build()).comment(), longest);
    EXPECT_EQ(thrownBy([&] { ZipArchive(PackageBuilder().comment(longest).trailingBytes({'!'}).build()); }),
              OOXMLError::corruptedContainer("end of central directory not found"));

    // A stated comment length that runs past the end is not an error.
    const ZipArchive overrun(PackageBuilder().comment(toBytes("abc")).endRecord({.commentLength = 10}).build());
    EXPECT_TRUE(overrun.comment().empty());

    // Two end records in the tail: the one nearer the end wins.
    Bytes twice = PackageBuilder().add("a.xml", "<a/>").build();
    const Bytes second = emptyEndRecord();
    twice.insert(twice.end(), second.begin(), second.end());
    EXPECT_TRUE(ZipArchive(twice).entries().empty());
}

TEST(ZipArchive, DirectoryShapes) {
    // Duplicates: both names listed, the later record wins.
    const ZipArchive duplicates(PackageBuilder().add("a.xml", "first").add("a.xml", "second!").build());
    EXPECT_EQ(duplicates.entryOrder().size(), 2u);
    EXPECT_EQ(duplicates.entries().size(), 1u);
    EXPECT_EQ(toString(duplicates.read("a.xml")), "second!");

    // Records beyond the stated directory size but inside the data are accepted.
    const ZipArchive beyond(
        PackageBuilder().add("a.xml", "a").add("b.xml", "b").endRecord({.directorySize = 10}).build());
    EXPECT_EQ(beyond.entries().size(), 2u);

    // Invalid UTF-8 in a name is replaced, not refused.
    EntrySpec odd;
    odd.name = "x";
    odd.rawName = Bytes{'a', 0xFF, 'b', 0xE2, 0x82};
    const ZipArchive named(PackageBuilder().add(odd).build());
    EXPECT_EQ(named.entryOrder().front(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");

    // A deflated entry of size 0 and CRC 0 is empty without decoding its (bogus) data.
    EntrySpec empty;
    empty.name = "empty.xml";
    empty.payload = Bytes{0xFF, 0xFF};
    const ZipArchive withEmpty(PackageBuilder().add(empty).build());
    EXPECT_TRUE(withEmpty.read("empty.xml").empty());

    // An entry whose 32-bit offset holds the marker takes the offset from its ZIP64 block.
    EntrySpec wide;
    wide.name = "w.xml";
    wide.content = toBytes("<w/>");
    wide.zip64 = true;
    const ZipArchive zip64(PackageBuilder().add(wide).zip64().build());
    EXPECT_TRUE(zip64.usesZip64());
    EXPECT_EQ(toString(zip64.read("w.xml")), "<w/>");
}

TEST(ZipArchive, StructuralRefusals) {
    const auto entryWith = [](auto change) {
        EntrySpec entry;
        entry.name = "a.xml";
        entry.content = toBytes("<a/>");
        change(entry);
        return PackageBuilder().add(entry).build();
    };
    Bytes noCentralSignature = PackageBuilder().add("a.xml", "<a/>").build();
    noCentralSignature[ZipArchive(noCentralSignature).entries().at("a.xml").centralRecordOffset] = 'X';
    Bytes recordPastEnd = emptyEndRecord();
    {
        // A central record at the very start whose name runs over the end of the file.
        Bytes record;
        appendU32(record, 0x02014B50);
        record.resize(46, 0);
        record[28] = 0xFF;
        recordPastEnd = record;
        const Bytes end =
            PackageBuilder().endRecord({.entryCount = 1, .directorySize = 46, .directoryOffset = 0}).build();
        recordPastEnd.insert(recordPastEnd.end(), end.begin(), end.end());
    }

    struct Case {
        const char* what;
        Bytes data;
        const char* detail;
    };
    const Case cases[] = {
        {"21 bytes", Bytes(21, 0), "file too small"},
        {"no end record", Bytes(100, 0), "end of central directory not found"},
        {"entry count 0xFFFF without locator", PackageBuilder().endRecord({.entryCount = 0xFFFF}).build(),
         "ZIP64 locator not found"},
        {"locator pointing nowhere", PackageBuilder().zip64({.recordOffset = 3}).build(),
         "ZIP64 end of central directory not found"},
        {"locator pointing past the end", PackageBuilder().zip64({.recordOffset = 1000}).build(),
         "ZIP64 end of central directory not found"},
        {"directory past the end", PackageBuilder().endRecord({.directorySize = 1, .directoryOffset = 22}).build(),
         "central directory out of bounds"},
        {"count larger than the records", PackageBuilder().add("a.xml", "a").endRecord({.entryCount = 2}).build(),
         "bad central directory entry"},
        {"central signature damaged", noCentralSignature, "bad central directory entry"},
        {"record past the end", recordPastEnd, "central directory entry runs past the end of the file"},
        {"marker without ZIP64 block", entryWith([](EntrySpec& e) {
             e.compressedSize = 0xFFFFFFFF;
             e.centralExtra = extraBlock(0x5455, Bytes(5, 0));
         }),
         "ZIP64 extra field missing or incomplete"},
        {"ZIP64 block of size 0", entryWith([](EntrySpec& e) {
             e.compressedSize = 0xFFFFFFFF;
             e.centralExtra = extraBlock(0x0001, {});
         }),
         "ZIP64 extra field missing or incomplete"},
        {"ZIP64 value still the marker", entryWith([](EntrySpec& e) {
             e.compressedSize = 0xFFFFFFFF;
             e.centralExtra = zip64ExtraBlock(std::nullopt, 0xFFFFFFFF, std::nullopt);
         }),
         "ZIP64 extra field missing or incomplete"},
        {"extra block longer than the field", entryWith([](EntrySpec& e) {
             e.uncompressedSize = 0xFFFFFFFF;
             e.centralExtra = Bytes{0x01, 0x00, 0x08, 0x00, 1, 2, 3};
         }),
         "ZIP64 extra field missing or incomplete"},
        {"local header offset past the end", entryWith([](EntrySpec& e) { e.localHeaderOffset = 0x7FFFFFF0; }),
         "local header offset past the end of the file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrownBy([&] { ZipArchive archive(c.data); }), OOXMLError::corruptedContainer(c.detail)) << c.what;
}

TEST(ZipArchive, PrefixReadsInflateOnlyWhatIsAsked) {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i) text += "<a n=\"" + std::to_string(i) + "\"/>";
    const auto entry = [&](const char* name, auto change) {
        EntrySpec spec;
        spec.name = name;
        spec.content = toBytes(text);
        change(spec);
        return spec;
    };
    const ZipArchive archive(PackageBuilder()
                                 .add("deflated.xml", text)
                                 .add(entry("stored.xml", [](EntrySpec& e) { e.method = 0; }))
                                 .add(entry("crc.xml", [](EntrySpec& e) { e.crc = 1234; }))
                                 .build());
    const std::int64_t lengths[] = {0, 1, 4096, 65536 + 7, static_cast<std::int64_t>(text.size()), 1 << 30};
    for (const char* name : {"deflated.xml", "stored.xml", "crc.xml"}) {
        for (const std::int64_t length : lengths) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(length));
            const auto expected = std::min<std::size_t>(static_cast<std::size_t>(length), text.size());
            EXPECT_EQ(archive.readPrefix(name, length), toBytes(text.substr(0, expected)));
        }
    }
    // The whole read still checks the CRC that the prefix cannot.
    EXPECT_EQ(thrownBy([&] { archive.read("crc.xml"); }), OOXMLError::crcMismatch("crc.xml"));
    EXPECT_EQ(thrownBy([&] { archive.readPrefix("absent.xml", 10); }), OOXMLError::missingEntry("absent.xml"));
    const auto damaged = entry("p.xml", [](EntrySpec& e) { e.payload = Bytes{0xFF, 0xFF, 0xFF, 0xFF}; });
    EXPECT_EQ(thrownBy([&] { ZipArchive(PackageBuilder().add(damaged).build()).readPrefix("p.xml", 10); }),
              OOXMLError::corruptedContainer("inflate failed for p.xml"));
}

TEST(ZipArchive, ReadRefusals) {
    const std::string text(300, 'a');
    const auto readOne = [&](auto change) {
        EntrySpec entry;
        entry.name = "p.xml";
        entry.content = toBytes(text);
        change(entry);
        return thrownBy([&] { ZipArchive(PackageBuilder().add(entry).build()).read("p.xml"); });
    };
    Bytes movedLocal = PackageBuilder().add("p.xml", text).build();
    movedLocal[0] = 'Q';

    struct Case {
        const char* what;
        std::optional<OOXMLError> thrown;
        OOXMLError expected;
    };
    const Case cases[] = {
        {"local signature", thrownBy([&] { ZipArchive(movedLocal).read("p.xml"); }),
         OOXMLError::corruptedContainer("bad local header for p.xml")},
        {"compressed size past the end", readOne([](EntrySpec& e) { e.compressedSize = 100000; }),
         OOXMLError::corruptedContainer("truncated data for p.xml")},
        {"method 12", readOne([](EntrySpec& e) { e.method = 12; }),
         OOXMLError::corruptedContainer("unsupported compression method 12 for p.xml")},
        {"stored bytes altered", readOne([](EntrySpec& e) {
             e.method = 0;
             e.payload = Bytes(300, 'b');
         }),
         OOXMLError::crcMismatch("p.xml")},
        {"size one too large", readOne([](EntrySpec& e) { e.uncompressedSize = 301; }),
         OOXMLError::corruptedContainer("inflate produced 300 of 301 bytes for p.xml")},
        {"size one too small", readOne([](EntrySpec& e) { e.uncompressedSize = 299; }),
         OOXMLError::crcMismatch("p.xml")},
        {"damaged stream", readOne([](EntrySpec& e) {
             e.payload = Bytes{0xFF, 0xFF, 0xFF, 0xFF};
         }),
         OOXMLError::corruptedContainer("inflate produced 0 of 300 bytes for p.xml")},
        // The writer refuses the flag, so the reader does too: whatever the data holds.
        {"encrypted entry", readOne([](EntrySpec& e) {
             e.flag = 1;
             e.payload = Bytes(40, 0xFF);
         }),
         OOXMLError::corruptedContainer("encrypted entry p.xml")},
        {"flagged encrypted, data in the clear", readOne([](EntrySpec& e) { e.flag = 1; }),
         OOXMLError::corruptedContainer("encrypted entry p.xml")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.thrown, c.expected) << c.what << ": " << describe(c.thrown);
}
