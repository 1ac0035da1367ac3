#pragma once
// A ZIP package held in memory: single-volume, unencrypted, entries stored or
// deflated, ZIP64 included. Opening checks the whole structure under the
// caller's limits (directory, every local header, payload span and data
// descriptor) without expanding anything; read() then only inflates and checks
// the CRC. Hostile archives fail with a SlideError that names the fault.
// Immutable once opened; copies share the bytes and the index, and reads may
// run from many tasks at once.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    /// Every entry by name; names compare under canonical equivalence.
    const std::map<CanonicalText, Entry>& entries() const noexcept { return index_->entries; }
    /// The names in central-directory order.
    const std::vector<std::string>& paths() const noexcept { return index_->paths; }
    /// The whole archive.
    const SharedBytes& data() const noexcept { return data_; }

    /// The entry's expanded content, checked against its CRC-32. Throws
    /// missingPart(path), corruptedPackage (a bad deflate stream, a length or
    /// CRC that differs from the directory) or Platform::CancellationError.
    /// Allocates at most the declared size plus one byte.
    Bytes read(std::string_view path) const;

    /// The payload exactly as stored (deflated or not), unchecked. Throws
    /// missingPart(path) or Platform::CancellationError.
    Bytes compressedBytes(std::string_view path) const;

private:
    struct Index {
        std::map<CanonicalText, Entry> entries;
        std::vector<std::string> paths;
    };

    const Entry& entry(std::string_view path) const;
    std::span<const std::uint8_t> payload(const Entry& entry) const;

    SharedBytes data_;
    std::shared_ptr<const Index> index_;
};

}  // namespace SlideCore
