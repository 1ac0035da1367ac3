#include "ErrorExpectations.hpp"
#include "ExternalTools.hpp"

#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLCore/ZipWriter.hpp>

#include <gtest/gtest.h>

#include <algorithm>

using namespace OOXMLTestSupport;
using OOXMLCore::OOXMLError;
using OOXMLCore::ZipArchive;
using OOXMLCore::ZipWriter;

namespace {

const std::string compressible(2000, 'x');

EntrySpec entry(std::string name, std::string content, std::uint16_t method = 8) {
    EntrySpec spec;
    spec.name = std::move(name);
    spec.content = toBytes(content);
    spec.method = method;
    return spec;
}

// A package with every shape the writer copies: stored, deflated, data descriptors with and
// without signature, extra fields, entry comments and an archive comment.
PackageBuilder mixedPackage() {
    EntrySpec described = entry("ppt/slides/slide1.xml", compressible);
    described.descriptor = EntrySpec::Descriptor::withSignature;
    EntrySpec bare = entry("ppt/slides/slide2.xml", "<p:sld/>");
    bare.descriptor = EntrySpec::Descriptor::withoutSignature;
    EntrySpec annotated = entry("docProps/core.xml", "<cp:coreProperties/>", 0);
    annotated.localExtra = extraBlock(0x5455, Bytes{1, 2, 3, 4, 5});
    annotated.centralExtra = extraBlock(0x5455, Bytes{1, 2, 3, 4, 5});
    annotated.comment = toBytes("entry note");
    return PackageBuilder()
        .add("[Content_Types].xml", "<Types/>")
        .add(described)
        .add(bare)
        .add(annotated)
        .addStored("ppt/media/image1.png", "\x89PNG....")
        .comment(toBytes("archive note"));
}

// The bytes of each entry's local span in a package whose spans are contiguous.
std::map<std::string, Bytes> localSpans(const Bytes& bytes) {
    const ZipArchive archive(bytes);
    std::vector<std::pair<std::int64_t, std::string>> starts;
    std::int64_t directory = archive.byteCount();
    for (const auto& [name, e] : archive.entries()) {
        starts.emplace_back(e.localHeaderOffset, name);
        directory = std::min(directory, e.centralRecordOffset);
    }
    std::sort(starts.begin(), starts.end());
    std::map<std::string, Bytes> spans;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::int64_t end = i + 1 < starts.size() ? starts[i + 1].first : directory;
        spans[starts[i].second] = Bytes(bytes.begin() + starts[i].first, bytes.begin() + end);
    }
    return spans;
}

void expectToolsAccept(const Bytes& bytes) {
    const TemporaryFolder folder;
    writeFile(folder / "out.zip", bytes);
    if (toolAvailable("unzip")) {
        EXPECT_TRUE(runCommand("unzip -t " + quoted(folder / "out.zip"))) << "unzip -t";
    }
    if (toolAvailable("python3")) {
        EXPECT_TRUE(runCommand("python3 -m zipfile -t " + quoted(folder / "out.zip"))) << "python3 -m zipfile -t";
    }
}

}  // namespace

TEST(ZipWriter, UnchangedPackageIsReproducedExactly) {
    const Bytes source = mixedPackage().build();
    EXPECT_EQ(ZipWriter::write(ZipArchive(source), {}, {}), source);
}

TEST(ZipWriter, ReplacesAndRemovesCopyingEverythingElse) {
    const Bytes source = mixedPackage().build();
    const ZipArchive archive(source);
    const std::map<std::string, Bytes> replacing{
        {"ppt/slides/slide1.xml", toBytes("<p:sld>" + compressible + "</p:sld>")},
        {"[Content_Types].xml", toBytes("y")},
        {"ppt/media/image1.png", {}},
    };
    const Bytes out = ZipWriter::write(archive, replacing, {"ppt/slides/slide2.xml"});
    const ZipArchive result(out);

    EXPECT_EQ(result.entryOrder(), (std::vector<std::string>{"[Content_Types].xml", "ppt/slides/slide1.xml",
                                                             "docProps/core.xml", "ppt/media/image1.png"}));
    EXPECT_EQ(result.comment(), toBytes("archive note"));
    for (const auto& [name, content] : replacing) EXPECT_EQ(result.read(name), content) << name;
    EXPECT_EQ(toString(result.read("docProps/core.xml")), "<cp:coreProperties/>");

    const auto& deflated = result.entries().at("ppt/slides/slide1.xml");
    EXPECT_EQ(deflated.method, 8);
    EXPECT_EQ(deflated.flag & 0x8, 0) << "a replacement carries no data descriptor";
    EXPECT_EQ(result.entries().at("[Content_Types].xml").method, 0);
    const auto& emptied = result.entries().at("ppt/media/image1.png");
    EXPECT_EQ(emptied.method, 0);
    EXPECT_EQ(emptied.compressedSize, 0);
    EXPECT_EQ(emptied.uncompressedSize, 0);

    // Untouched entries keep their local span and central record, but for the offset.
    EXPECT_EQ(localSpans(out).at("docProps/core.xml"), localSpans(source).at("docProps/core.xml"));
    const auto record = [](const ZipArchive& a, const std::string& name) {
        const auto& e = a.entries().at(name);
        const auto* data = a.source()->memory();
        Bytes bytes(data->begin() + e.centralRecordOffset,
                    data->begin() + e.centralRecordOffset + e.centralRecordLength);
        std::fill(bytes.begin() + 42, bytes.begin() + 46, 0);
        return bytes;
    };
    EXPECT_EQ(record(result, "docProps/core.xml"), record(archive, "docProps/core.xml"));

    // A replaced record keeps version made by, time, date and attributes.
    const Bytes before = record(archive, "ppt/slides/slide1.xml");
    const Bytes after = record(result, "ppt/slides/slide1.xml");
    for (int at : {4, 5, 12, 13, 14, 15, 36, 37, 38, 39, 40, 41})
        EXPECT_EQ(after[at], before[at]) << "central record byte " << at;

    expectToolsAccept(out);
}

TEST(ZipWriter, KeepsDataDescriptorsOfUntouchedEntries) {
    const Bytes source = mixedPackage().build();
    const Bytes out = ZipWriter::write(ZipArchive(source), {{"[Content_Types].xml", toBytes("<Types/>!")}}, {});
    const auto before = localSpans(source);
    const auto after = localSpans(out);
    for (const char* name : {"ppt/slides/slide1.xml", "ppt/slides/slide2.xml", "ppt/media/image1.png"})
        EXPECT_EQ(after.at(name), before.at(name)) << name;
    expectToolsAccept(out);
}

TEST(ZipWriter, DropsBytesOutsideEntries) {
    EntrySpec gapped = entry("a.xml", "<a/>");
    gapped.gapAfter = Bytes(50, 0xEE);
    const Bytes source = PackageBuilder().add(gapped).add("b.xml", "<b/>").trailingBytes({}).build();
    const Bytes out = ZipWriter::write(ZipArchive(source), {}, {});
    EXPECT_EQ(out.size(), source.size() - 50);
    EXPECT_EQ(toString(ZipArchive(out).read("b.xml")), "<b/>");

    const Bytes removedAll = ZipWriter::write(ZipArchive(mixedPackage().build()), {},
                                              {"[Content_Types].xml", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml",
                                               "docProps/core.xml", "ppt/media/image1.png"});
    EXPECT_EQ(removedAll.size(), 22u + 12u);
    EXPECT_EQ(ZipArchive(removedAll).comment(), toBytes("archive note"));
}

TEST(ZipWriter, Refusals) {
    EntrySpec wide = entry("w.xml", "<w/>");
    wide.zip64 = true;
    EntrySpec locked = entry("locked.xml", "<l/>");
    locked.flag = 1;
    Bytes damagedLocal = PackageBuilder().add("a.xml", "<a/>").add("b.xml", "<b/>").build();
    const ZipArchive damaged(damagedLocal);
    damagedLocal[static_cast<std::size_t>(damaged.entries().at("b.xml").localHeaderOffset)] = 'Z';

    const Bytes plain = PackageBuilder().add("a.xml", "<a/>").add("b.xml", "<b/>").build();

    // Central sizes that carry an entry's data, or its data descriptor, past the end of the file.
    EntrySpec overlong = entry("a.xml", "<a/>", 0);
    overlong.compressedSize = 100000;
    EntrySpec described = entry("d.xml", "<d/>", 0);
    described.descriptor = EntrySpec::Descriptor::withoutSignature;
    const std::size_t describedLength = PackageBuilder().add(described).build().size();
    const std::size_t dataStart = 30 + described.name.size();
    described.compressedSize = static_cast<std::uint32_t>(describedLength - dataStart - 5);
    struct Case {
        const char* what;
        Bytes source;
        std::map<std::string, Bytes> replacing;
        std::set<std::string> removing;
        OOXMLError expected;
    };
    const Case cases[] = {
        {"ZIP64", PackageBuilder().add(wide).build(), {}, {}, OOXMLError::unsupportedForWriting("ZIP64 package")},
        {"duplicates",
         PackageBuilder().add("a.xml", "1").add("a.xml", "2").build(),
         {},
         {},
         OOXMLError::unsupportedForWriting("duplicate entry names")},
        {"unknown replacement", plain, {{"c.xml", {}}}, {}, OOXMLError::missingEntry("c.xml")},
        {"unknown removal", plain, {}, {"C.xml"}, OOXMLError::missingEntry("C.xml")},
        {"replaced and removed",
         plain,
         {{"a.xml", {}}},
         {"a.xml"},
         OOXMLError::unsupportedForWriting("a.xml is both replaced and removed")},
        {"encrypted",
         PackageBuilder().add("a.xml", "<a/>").add(locked).build(),
         {},
         {},
         OOXMLError::unsupportedForWriting("encrypted entry locked.xml")},
        {"leading bytes",
         PackageBuilder().leadingBytes({'M', 'Z'}).add("a.xml", "<a/>").build(),
         {},
         {},
         OOXMLError::unsupportedForWriting("2 bytes precede the first entry")},
        {"local header moved", damagedLocal, {}, {}, OOXMLError::corruptedContainer("bad local header for b.xml")},
        {"data past the end",
         PackageBuilder().add(overlong).build(),
         {},
         {},
         OOXMLError::corruptedContainer("truncated data for a.xml")},
        {"data descriptor past the end",
         PackageBuilder().add(described).build(),
         {},
         {},
         OOXMLError::corruptedContainer("truncated data descriptor for d.xml")},
    };
    for (const auto& c : cases) {
        const ZipArchive archive(c.source);
        const auto thrown = thrownBy([&] { ZipWriter::write(archive, c.replacing, c.removing); });
        EXPECT_EQ(thrown, c.expected) << c.what << ": " << describe(thrown);
    }
}

namespace {

// Keeps each piece as written, and where it came from.
class RecordingSink final : public OOXMLCore::ByteSink {
public:
    void write(std::span<const std::uint8_t> bytes) override {
        pieces.emplace_back(bytes.begin(), bytes.end());
        origins.push_back(bytes.data());
    }
    Bytes joined() const {
        Bytes all;
        for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
        return all;
    }
    std::vector<Bytes> pieces;
    std::vector<const std::uint8_t*> origins;
};

}  // namespace

TEST(ZipWriter, StreamedPackageEqualsTheBuiltOne) {
    const Bytes source = mixedPackage().build();
    const ZipArchive archive(source);
    const std::map<std::string, Bytes> replacing{
        {"ppt/slides/slide1.xml", toBytes("<p:sld>" + compressible + "</p:sld>")}};
    const std::set<std::string> removing{"ppt/slides/slide2.xml"};

    RecordingSink sink;
    ZipWriter::write(archive, replacing, removing, sink);
    EXPECT_EQ(sink.joined(), ZipWriter::write(archive, replacing, removing));

    // Untouched neighbours go out as one piece, straight from the source's buffer.
    const auto spans = localSpans(source);
    Bytes neighbours = spans.at("docProps/core.xml");
    neighbours.insert(neighbours.end(), spans.at("ppt/media/image1.png").begin(),
                      spans.at("ppt/media/image1.png").end());
    const auto found = std::find(sink.pieces.begin(), sink.pieces.end(), neighbours);
    ASSERT_NE(found, sink.pieces.end());
    const auto* origin = sink.origins[static_cast<std::size_t>(found - sink.pieces.begin())];
    EXPECT_EQ(origin, archive.source()->memory()->data() + archive.entries().at("docProps/core.xml").localHeaderOffset);

    RecordingSink unchanged;
    ZipWriter::write(archive, {}, {}, unchanged);
    EXPECT_EQ(unchanged.joined(), source);
}
