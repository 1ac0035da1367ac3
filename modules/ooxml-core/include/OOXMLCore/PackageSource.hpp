#pragma once

#include <OOXMLCore/ByteSink.hpp>
#include <OOXMLCore/OOXMLError.hpp>
#include <Platform/ByteSource.hpp>
#include <Platform/Files.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace OOXMLCore {

// Where a package's bytes are: held in memory, or in a file that is read in place, a range at a
// time, only while the file keeps the identity it had when it was opened. Immutable; reads may
// run from many threads at once.
class PackageSource {
public:
    using Bytes = std::vector<std::uint8_t>;

    // A null buffer counts as empty.
    explicit PackageSource(std::shared_ptr<const Bytes> bytes);
    explicit PackageSource(Platform::UnchangedFile file);

    std::int64_t size() const noexcept { return bytes_.size(); }
    // Tells this source from every other of the process, for what is kept of its bytes elsewhere.
    std::uint64_t id() const noexcept { return id_; }
    // The bytes when they are held in memory; null for a file read in place.
    const Bytes* memory() const noexcept { return bytes_.memory().get(); }
    // The file when the bytes are read in place; null otherwise.
    const Platform::UnchangedFile* file() const noexcept { return bytes_.file(); }
    // Whether the bytes are still those that were opened: always for memory, and for a file
    // while it keeps its identity.
    bool isUnchanged() const { return bytes_.isUnchanged(); }

    // Copies the bytes from offset into `out`. Throws OOXMLError::corruptedContainer when they
    // lie outside the package, or the file cannot be read or changed since it was opened.
    void read(std::int64_t offset, std::span<std::uint8_t> out) const;
    Bytes read(std::int64_t offset, std::int64_t length) const;
    // The same without asking the file for its identity, for bytes whose checksum the caller
    // verifies: a change in place shows as a mismatch, and the caller asks isUnchanged() then.
    void readChecksummed(std::int64_t offset, std::span<std::uint8_t> out) const;

    // Appends the bytes [offset, offset + length) to the sink: first as much as the sink copies
    // from where they are stored, then the rest through memory.
    void copyTo(ByteSink& sink, std::int64_t offset, std::int64_t length) const;

    // The error of a read from a file that no longer holds the bytes it was opened with.
    static OOXMLError changedError();

private:
    Platform::ByteSource bytes_;
    std::uint64_t id_;
};

}  // namespace OOXMLCore
