#pragma once
// A ZIP package held in memory or read in place from its file: single-volume,
// unencrypted, entries stored or deflated, ZIP64 included. Opening checks the
// whole structure under the caller's limits (directory, every local header,
// payload span and data descriptor) without expanding anything; read() then
// only inflates and checks the CRC. Hostile archives fail with a SlideError
// that names the fault. Immutable once opened; copies share the bytes (or the
// file) and the index, and reads may run from many tasks at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Files.hpp>
#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/PackageLimits.hpp>

namespace SlideCore {

class PackageArchive {
public:
    struct Entry {
        std::string path;  // the name, valid UTF-8 and safe
        std::int64_t compressedSize = 0;
        std::int64_t expandedSize = 0;
        std::uint16_t method = 0;  // 0 stored, 8 deflated
        std::uint32_t crc = 0;     // of the expanded content, from the central directory
        // Where the stored payload lies in the archive's bytes.
        std::int64_t payloadStart = 0;
        std::int64_t payloadEnd = 0;
    };

    /// Opens the archive. Only maxEntries, maxExpandedBytes and maxPartBytes of
    /// the limits apply here. Throws SlideError (limitExceeded, unsupportedContainer,
    /// corruptedPackage) or Platform::CancellationError. A null buffer counts as empty.
    explicit PackageArchive(SharedBytes data, const PackageLimits& limits = {});
    /// The same over a copy of the bytes (for callers holding a plain buffer).
    explicit PackageArchive(std::span<const std::uint8_t> data, const PackageLimits& limits = {});
    /// The archive in a file, read in place: opening reads the end records, the
    /// directory and the local headers, and read() only the payload it expands,
    /// so the cost follows the parts asked for, not the file. A file cut short
    /// or changed since it was opened fails as a corrupted package. `entriesFound`, when set,
    /// is told how many entries the archive declares as soon as its end record is read and
    /// checked against the limits, before its directory is walked.
    explicit PackageArchive(Platform::UnchangedFile file, const PackageLimits& limits = {},
                            const std::function<void(std::size_t entryCount)>& entriesFound = {});

    /// Every entry by name; names compare under canonical equivalence.
    const std::map<CanonicalText, Entry>& entries() const noexcept { return index_->entries; }
    /// The names in central-directory order.
    const std::vector<std::string>& paths() const noexcept { return index_->paths; }
    /// The whole archive; for one read in place, read from the file on the first
    /// call (throws as read() does when the file has changed).
    SharedBytes data() const;
    /// Whether the bytes stay in the file until a part is read.
    bool readsInPlace() const noexcept;
    /// Whether both were opened from the same bytes (copies of one archive).
    bool isSameArchive(const PackageArchive& other) const noexcept { return index_ == other.index_; }

    /// The entry's expanded content, checked against its CRC-32. Throws
    /// missingPart(path), corruptedPackage (a bad deflate stream, a length or
    /// CRC that differs from the directory) or Platform::CancellationError.
    /// Allocates at most the declared size plus one byte.
    Bytes read(std::string_view path) const;

    /// The payload exactly as stored (deflated or not), unchecked. Throws
    /// missingPart(path) or Platform::CancellationError.
    Bytes compressedBytes(std::string_view path) const;

    class Source;

private:
    struct Index {
        std::map<CanonicalText, Entry> entries;
        std::vector<std::string> paths;
    };

    PackageArchive(std::shared_ptr<const Source> source, const PackageLimits& limits,
                   const std::function<void(std::size_t entryCount)>& entriesFound = {});
    const Entry& entry(std::string_view path) const;
    /// The stored payload; `buffer` holds it when it is read from the file.
    std::span<const std::uint8_t> payload(const Entry& entry, Bytes& buffer) const;
    /// The CRC mismatch of `entry`, or the change of the file that explains it.
    [[noreturn]] void failChecksum(const Entry& entry) const;

    std::shared_ptr<const Source> source_;
    std::shared_ptr<const Index> index_;
};

}  // namespace SlideCore
