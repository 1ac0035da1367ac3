#pragma once
// Where a package's bytes are: held in memory, or in a file read in place a range at a time
// (positioned reads, never a mapping, so a file cut short gives an error rather than a crash),
// only while the file keeps the identity it had when it was opened. Immutable; reads may run
// from many threads at once. What a read finds is returned, not thrown, so that each reader of
// packages reports it in its own words.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <Platform/Files.hpp>

namespace Platform {

class ByteSource {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// What a read brought back.
    enum class Read {
        complete,
        /// The file ends before the bytes asked for: it was cut short since it was opened.
        cutShort,
        /// The system could not read the file.
        failed,
    };

    /// A null buffer counts as empty.
    explicit ByteSource(std::shared_ptr<const Bytes> bytes);
    explicit ByteSource(UnchangedFile file);

    std::int64_t size() const noexcept { return size_; }
    /// The bytes when they are held in memory; null for a file read in place.
    const std::shared_ptr<const Bytes>& memory() const noexcept { return memory_; }
    /// The file when the bytes are read in place; null otherwise.
    const UnchangedFile* file() const noexcept { return file_ ? &*file_ : nullptr; }
    /// Whether the bytes are still those that were opened: always for memory, and for a file
    /// while it keeps its identity.
    bool isUnchanged() const { return !file_ || file_->isUnchanged(); }

    /// Copies out.size() bytes from offset, which the caller has checked lie within size().
    /// Does not ask the file for its identity: bytes read before isUnchanged() holds are bytes
    /// the file had when it was opened.
    Read readAt(std::int64_t offset, std::span<std::uint8_t> out) const;

private:
    std::shared_ptr<const Bytes> memory_;
    std::optional<UnchangedFile> file_;
    std::int64_t size_ = 0;
};

}  // namespace Platform
