#include "ErrorExpectations.hpp"

#include <OOXMLCore/CRC32.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <Platform/Files.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <thread>

#include <unistd.h>

using namespace OOXMLTestSupport;
using OOXMLCore::OOXMLError;
using OOXMLCore::PackageSource;
using OOXMLCore::ZipArchive;

namespace {

constexpr std::uint64_t topBit = 0x8000000000000000ULL;
constexpr std::uint64_t nearMax = 0x7FFFFFFFFFFFFFF0ULL;

EntrySpec wideEntry(std::optional<std::uint64_t> uncompressed, std::optional<std::uint64_t> compressed,
                    std::optional<std::uint64_t> offset) {
    EntrySpec entry;
    entry.name = "big.bin";
    entry.content = toBytes(std::string(1000, 'z'));
    if (uncompressed) entry.uncompressedSize = 0xFFFFFFFF;
    if (compressed) entry.compressedSize = 0xFFFFFFFF;
    if (offset) entry.localHeaderOffset = 0xFFFFFFFF;
    entry.centralExtra = zip64ExtraBlock(uncompressed, compressed, offset);
    return entry;
}

// The package written to a file old enough to be read in place, as decks opened from disk are.
// The file is unlinked at once: the source keeps it open.
std::shared_ptr<const PackageSource> inFile(const Bytes& bytes) {
    static const struct Folder {
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() { std::filesystem::remove_all(path); }
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zip-hostile-" + std::to_string(::getpid()));
    } folder;
    const auto path = folder.path / "package.zip";
    Platform::writeFileAtomically(path, bytes, Platform::Durability::unsynced);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::minutes(1));
    auto file = Platform::UnchangedFile::open(path);
    std::filesystem::remove(path);
    if (!file) throw std::runtime_error("no identity for the test package");
    return std::make_shared<const PackageSource>(std::move(*file));
}

// Builds the package, then reads every entry; returns the first error. The package read in place
// from a file must give the same error, or the same entries.
std::optional<OOXMLError> openAndReadAll(const Bytes& bytes, std::int64_t maxBytes = ZipArchive::defaultMaxEntryBytes) {
    std::vector<Bytes> inMemory, fromFile;
    const auto readAll = [maxBytes](const ZipArchive& archive, std::vector<Bytes>& contents) {
        for (const auto& name : archive.entryOrder()) contents.push_back(archive.read(name, maxBytes));
    };
    const auto thrown = thrownBy([&] { readAll(ZipArchive(bytes), inMemory); });
    const auto thrownInPlace = thrownBy([&] { readAll(ZipArchive(inFile(bytes)), fromFile); });
    EXPECT_EQ(thrownInPlace, thrown) << describe(thrownInPlace) << " read in place, " << describe(thrown)
                                     << " in memory";
    EXPECT_EQ(fromFile, inMemory);
    return thrown;
}

bool isContainerFault(const std::optional<OOXMLError>& error) {
    return error &&
           (error->kind() == OOXMLError::Kind::corruptedContainer || error->kind() == OOXMLError::Kind::crcMismatch);
}

}  // namespace

TEST(ZipArchiveHostile, RefusedCleanly) {
    Bytes bomb(10 * 1024 * 1024, 0);
    EntrySpec expanding;
    expanding.name = "bomb.xml";
    expanding.payload = deflateRaw(bomb);
    expanding.content = Bytes(1000, 0);
    expanding.crc = crc32(bomb);

    EntrySpec overlapping;
    overlapping.name = "first.xml";
    overlapping.content = toBytes(std::string(200, 'q'));
    overlapping.method = 0;
    overlapping.compressedSize = 250;  // reaches into the next entry's header

    struct Case {
        const char* what;
        Bytes data;
        std::optional<OOXMLError> expected;  // nullopt: any container fault will do
    };
    const Case cases[] = {
        {"uncompressed size with the top bit",
         PackageBuilder().add(wideEntry(topBit, std::nullopt, std::nullopt)).build(),
         OOXMLError::corruptedContainer("ZIP64 value out of range")},
        {"compressed size with the top bit",
         PackageBuilder().add(wideEntry(std::nullopt, topBit, std::nullopt)).build(),
         OOXMLError::corruptedContainer("ZIP64 value out of range")},
        {"offset with the top bit", PackageBuilder().add(wideEntry(std::nullopt, std::nullopt, topBit)).build(),
         OOXMLError::corruptedContainer("ZIP64 value out of range")},
        {"entry count with the top bit", PackageBuilder().zip64({.entryCount = topBit}).build(),
         OOXMLError::corruptedContainer("ZIP64 value out of range")},
        {"directory offset plus size overflows",
         PackageBuilder().zip64({.directorySize = nearMax, .directoryOffset = nearMax}).build(),
         OOXMLError::corruptedContainer("central directory out of bounds")},
        {"huge entry count, one record", PackageBuilder().add("a.xml", "a").zip64({.entryCount = nearMax}).build(),
         OOXMLError::corruptedContainer("bad central directory entry")},
        {"locator offset with the top bit", PackageBuilder().zip64({.recordOffset = ~0ULL}).build(),
         OOXMLError::corruptedContainer("ZIP64 end of central directory not found")},
        {"local header offset near the limit",
         PackageBuilder().add(wideEntry(std::nullopt, std::nullopt, nearMax)).build(),
         OOXMLError::corruptedContainer("local header offset past the end of the file")},
        {"data start plus compressed size overflows",
         PackageBuilder().add(wideEntry(std::nullopt, nearMax, std::nullopt)).build(),
         OOXMLError::corruptedContainer("truncated data for big.bin")},
        {"1 KiB claiming 2^40 bytes", PackageBuilder().add(wideEntry(1ULL << 40, std::nullopt, std::nullopt)).build(),
         OOXMLError::corruptedContainer("entry too large for big.bin")},
        // Within the cap, but more than deflate can make of its data: refused before 100 MB are cleared.
        {"1 KiB claiming 100 MB", PackageBuilder().add(wideEntry(100'000'000, std::nullopt, std::nullopt)).build(),
         OOXMLError::corruptedContainer("declared size beyond its compressed data for big.bin")},
        {"stream expanding past its declared size", PackageBuilder().add(expanding).build(),
         OOXMLError::crcMismatch("bomb.xml")},
        {"compressed span overlapping the next entry", PackageBuilder().add(overlapping).add("second.xml", "s").build(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto thrown = openAndReadAll(c.data);
        if (c.expected) {
            EXPECT_EQ(thrown, c.expected) << c.what << ": " << describe(thrown);
        } else {
            EXPECT_TRUE(isContainerFault(thrown)) << c.what << ": " << describe(thrown);
        }
    }
}

TEST(ZipArchiveHostile, CapAppliesToStoredAndDeflatedEntries) {
    const auto bytes =
        PackageBuilder().add("d.xml", std::string(300, 'd')).addStored("s.xml", std::string(300, 's')).build();
    const ZipArchive archive(bytes);
    EXPECT_EQ(archive.read("d.xml", 300).size(), 300u);
    EXPECT_EQ(archive.read("s.xml", 300).size(), 300u);
    EXPECT_EQ(thrownBy([&] { archive.read("d.xml", 299); }),
              OOXMLError::corruptedContainer("entry too large for d.xml"));
    EXPECT_EQ(thrownBy([&] { archive.read("s.xml", 299); }),
              OOXMLError::corruptedContainer("entry too large for s.xml"));
}

// With no cap, a size no allocation could meet is refused before one is tried, so the sanitizer's
// build (which aborts on impossible allocations) runs this too.
TEST(ZipArchiveHostile, ImpossibleSizeIsCorruption) {
    const auto bytes = PackageBuilder().add(wideEntry(1ULL << 62, std::nullopt, std::nullopt)).build();
    EXPECT_EQ(openAndReadAll(bytes, std::numeric_limits<std::int64_t>::max()),
              OOXMLError::corruptedContainer("declared size beyond its compressed data for big.bin"));
}

// Every truncation and every flipped byte of a small package either reads or fails with a container fault.
TEST(ZipArchiveHostile, DamagedCopiesNeverEscape) {
    EntrySpec described;
    described.name = "ppt/slides/slide1.xml";
    described.content = toBytes(std::string(120, 's'));
    described.descriptor = EntrySpec::Descriptor::withSignature;
    EntrySpec wide = wideEntry(1000, std::nullopt, std::nullopt);
    const auto package = PackageBuilder()
                             .add("[Content_Types].xml", "<Types><Default Extension=\"xml\"/></Types>")
                             .addStored("ppt/presentation.xml", "<p:presentation/>")
                             .add(described)
                             .add(wide)
                             .comment(toBytes("note"))
                             .build();
    const auto check = [](const Bytes& bytes, const std::string& what) {
        try {
            const auto thrown = openAndReadAll(bytes);
            if (thrown) {
                EXPECT_TRUE(isContainerFault(thrown)) << what << ": " << thrown->what();
            }
        } catch (const std::exception& other) {
            ADD_FAILURE() << what << ": escaped " << other.what();
        }
    };
    for (std::size_t length = 0; length < package.size(); ++length)
        check(Bytes(package.begin(), package.begin() + static_cast<std::ptrdiff_t>(length)),
              "cut at " + std::to_string(length));
    for (std::size_t at = 0; at < package.size(); ++at) {
        Bytes flipped = package;
        flipped[at] ^= 0xFF;
        check(flipped, "flipped at " + std::to_string(at));
    }
}

// Found by fuzzing: the per-thread inflater kept the buffer counts a damaged entry left behind,
// so the next entry (here one whose stream runs past its declared size) was inflated into more
// room than its buffer has. Each entry must start from counts of its own.
TEST(ZipArchiveHostile, AnEntryAfterADamagedOneInflatesIntoItsOwnBuffer) {
    EntrySpec damaged;
    damaged.name = "damaged.xml";
    damaged.content = Bytes(10000, 'a');
    damaged.payload = Bytes(64, 0xFF);
    const Bytes longStream(1000, 'x');
    const Bytes kept(5, 'x');
    EntrySpec cut;
    cut.name = "cut.xml";
    cut.content = longStream;
    cut.uncompressedSize = 5;
    cut.crc = OOXMLCore::CRC32::checksum(kept);
    const ZipArchive archive(PackageBuilder().add(damaged).add(cut).build());
    EXPECT_THROW(archive.read("damaged.xml"), OOXMLError);
    EXPECT_EQ(archive.read("cut.xml"), kept);
}

// A package read in place reads only while its file keeps the identity it had when it was
// opened: bytes changed in place afterwards are refused, never taken for the package's, and
// the refusal says that the file changed rather than that the package is damaged. A whole
// entry may still come from what was read before the change, since its CRC vouches for it.
TEST(ZipArchiveHostile, AFileChangedAfterItWasOpenedIsNoLongerRead) {
    const auto folder = std::filesystem::temp_directory_path() / ("zip-changed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "package.zip";
    const Bytes package = PackageBuilder().add("a.xml", std::string(300, 'a')).addStored("b.xml", "b").build();
    Platform::writeFileAtomically(path, package, Platform::Durability::unsynced);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::minutes(1));
    auto file = Platform::UnchangedFile::open(path);
    ASSERT_TRUE(file);
    const ZipArchive archive(std::make_shared<const PackageSource>(std::move(*file)));
    EXPECT_EQ(archive.read("a.xml"), toBytes(std::string(300, 'a')));

    Bytes scrambled = package;
    for (auto& byte : scrambled) byte ^= 0x5A;
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out)
        .write(reinterpret_cast<const char*>(scrambled.data()), static_cast<std::streamsize>(scrambled.size()));
    const OOXMLError changed = OOXMLError::corruptedContainer("the file changed after it was opened");
    const std::map<std::string, Bytes> opened = {{"a.xml", toBytes(std::string(300, 'a'))}, {"b.xml", toBytes("b")}};
    for (const auto& [name, content] : opened) {
        Bytes read;
        const auto error = thrownBy([&] { read = archive.read(name); });
        if (error) {
            EXPECT_EQ(error, changed) << name;
        } else {
            EXPECT_EQ(read, content) << name;
        }
        EXPECT_EQ(thrownBy([&] { archive.readPrefix(name, 1); }), changed) << name;
    }
    // Read on a thread that kept nothing of the package, the entries are refused.
    std::thread([&] {
        for (const auto& [name, content] : opened) EXPECT_EQ(thrownBy([&] { archive.read(name); }), changed) << name;
    }).join();
    EXPECT_FALSE(archive.source()->isUnchanged());
    std::filesystem::remove_all(folder);
}
