#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <OOXMLCore/PackageSource.hpp>

namespace OOXMLCore {

// A ZIP package: its bytes, in memory or read in place from its file, plus an index built from
// the central directory, which is kept in memory. Entries are read and decompressed only when
// asked for. Immutable once built; copies share the bytes, and reads may run from many threads
// at once.
class ZipArchive {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc32 = 0;
        std::int64_t compressedSize = 0;
        std::int64_t uncompressedSize = 0;
        std::int64_t localHeaderOffset = 0;
        std::uint16_t flag = 0;
        std::int64_t centralRecordOffset = 0;
        std::int64_t centralRecordLength = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Bit 0 of an entry's flag: the entry's data is encrypted.
    static constexpr std::uint16_t encryptedFlag = 0x0001;

    // The largest part read() returns unless the caller asks for more.
    static constexpr std::int64_t defaultMaxEntryBytes = std::int64_t{128} * 1024 * 1024;

    // Throws OOXMLError::corruptedContainer when the end record, the ZIP64 records or a
    // central record is unusable. A null buffer counts as empty.
    explicit ZipArchive(std::shared_ptr<const Bytes> data);
    explicit ZipArchive(Bytes data);
    explicit ZipArchive(std::shared_ptr<const PackageSource> source);

    const std::shared_ptr<const PackageSource>& source() const noexcept { return source_; }
    const std::map<std::string, Entry>& entries() const noexcept { return entries_; }
    bool usesZip64() const noexcept { return usesZip64_; }
    const Bytes& comment() const noexcept { return comment_; }
    const std::vector<std::string>& entryOrder() const noexcept { return entryOrder_; }
    std::int64_t byteCount() const noexcept { return source_->size(); }

    // The entry's central directory record as stored: the fixed fields, name, extra field and comment.
    std::span<const std::uint8_t> centralRecord(const Entry& entry) const;

    bool contains(const std::string& name) const { return entries_.count(name) != 0; }

    // The entry's uncompressed bytes. Throws missingEntry, corruptedContainer (also when the
    // entry would be larger than maxBytes, before anything is allocated, and for an entry flagged
    // encrypted, which ZipWriter refuses too) or crcMismatch.
    Bytes read(const std::string& name, std::int64_t maxBytes = defaultMaxEntryBytes) const;

    // The first `length` bytes of the entry's uncompressed data (all of it when shorter),
    // inflating nothing beyond them. The CRC covers the whole entry and is therefore not
    // checked. Throws missingEntry or corruptedContainer.
    Bytes readPrefix(const std::string& name, std::int64_t length) const;

private:
    // Where the entry's stored data starts in the file and, when it is at hand (in the source's
    // memory, or read with the local header into `scratch`), the data itself. `checksummed`:
    // the caller checks the data's CRC, so a file need not be asked for its identity. Throws
    // corruptedContainer.
    struct StoredData {
        std::int64_t offset;
        std::optional<std::span<const std::uint8_t>> bytes;
    };
    StoredData storedData(const Entry& entry, Bytes& scratch, bool checksummed) const;
    Bytes readEntry(const Entry& entry, std::int64_t maxBytes) const;

    // Entries whose header and data together are larger are read from a file a piece at a time.
    static constexpr std::int64_t oneReadLimit = std::int64_t{1} << 20;
    // What a thread reads of a file at once when the entry asked for is small: see readLocal.
    static constexpr std::int64_t windowBytes = std::int64_t{32} * 1024;
    // The bytes [start, start + length) of the file: from the thread's window, or read.
    std::span<const std::uint8_t> readLocal(std::int64_t start, std::int64_t length, Bytes& scratch,
                                            bool checksummed) const;

    void index();

    std::shared_ptr<const PackageSource> source_;
    // From the start of the central directory to the end of the file: in the source's memory,
    // or in a copy shared by the archive's copies.
    std::shared_ptr<const Bytes> directoryCopy_;
    std::span<const std::uint8_t> directory_;
    std::int64_t directoryStart_ = 0;
    // For a file read in place: where entries (and the central directory) start, in file order.
    std::shared_ptr<const std::vector<std::int64_t>> boundaries_;
    std::map<std::string, Entry> entries_;
    bool usesZip64_ = false;
    Bytes comment_;
    std::vector<std::string> entryOrder_;
};

}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::ZipArchive::Entry> {
    std::size_t operator()(const OOXMLCore::ZipArchive::Entry& entry) const noexcept;
};
