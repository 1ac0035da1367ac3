#pragma once
// Writes a finished buffer to a file so that the destination is either left
// exactly as it was or replaced as a whole: the bytes go to a temporary file
// ".kelvara-XXXXXX" beside the destination, are flushed to stable storage, and
// only then renamed over it. A failed or cancelled write leaves no temporary
// file behind. Holds nothing but the path; every write starts afresh.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace SlideCore {

class FileTarget {
public:
    explicit FileTarget(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const noexcept { return path_; }

    /// Called with the offset of each chunk of at most 64 KiB before it is written.
    using BeforeChunk = std::function<void(std::int64_t offset)>;
    /// Called once the data is on stable storage, just before the rename.
    using BeforeCommit = std::function<void()>;

    /// The platform's atomic write: an existing regular destination passes its
    /// permission bits (without set-user, set-group and sticky bits) to the new
    /// file; otherwise the new file is readable and writable by its owner only.
    /// A symbolic link at the destination is replaced, not followed.
    /// Throws SlideError::invalidModel for a path without a file name,
    /// std::system_error (generic category, errno) for a failed file call,
    /// Platform::CancellationError, or whatever a callback throws, unchanged.
    void write(std::span<const std::uint8_t> bytes, const BeforeChunk& beforeChunk = nullptr,
               const BeforeCommit& beforeCommit = nullptr) const;

private:
    std::filesystem::path path_;
};

}  // namespace SlideCore
