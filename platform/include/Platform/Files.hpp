#pragma once
// File services. Failures throw std::system_error whose code is the errno
// value; code().message() is the system's description of the error.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// Reads a whole file with read() (never memory-mapped, so a file truncated by
/// another program gives an error instead of a crash).
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

/// Reads a whole regular file of at most `maxBytes` bytes, for files whose
/// contents come from outside. Never reads more than `maxBytes` + 1 bytes:
/// a larger file (or one that grows past the cap while it is read) fails with
/// EFBIG, anything that is not a regular file with EISDIR (a folder) or EINVAL.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path, std::size_t maxBytes);

/// Whether an atomic write also waits for the disk. Either way a reader sees the
/// old file or the whole new one; `synced` also keeps the new one through a
/// power cut, `unsynced` suits output that is made again whenever it is wanted.
enum class Durability { synced, unsynced };

/// How an atomic write goes about its work; the defaults suit a file the user named.
struct AtomicWriteOptions {
    Durability durability = Durability::synced;
    /// Permission bits of a new file that replaces no regular file (the umask applies).
    unsigned newFileMode = 0644;
    /// The temporary file's name before its six random letters; empty for
    /// "." + the destination's name + ".".
    std::string temporaryPrefix;
    /// Bytes are handed to the system in chunks of at most this many.
    std::size_t chunkSize = std::size_t{1} << 20;
    /// Called with the file offset of each chunk just before it is written, and again
    /// when an interrupted write is retried. What it throws ends the write.
    std::function<void(std::int64_t offset)> beforeChunk;
    /// Called once all the data is written (and synced, when `synced`), just before
    /// the rename. What it throws ends the write.
    std::function<void()> beforeCommit;
};

/// Writes a file atomically: a temporary file in the same folder, fsync,
/// rename over the destination, fsync of the folder (the two fsyncs only
/// when `synced`). On failure the destination is untouched and the temporary
/// file is removed.
///
/// The destination is replaced, never written through: a symbolic link there
/// is replaced by the new file and its target left alone. A replaced regular
/// file passes on its permission bits without the set-user-ID, set-group-ID and
/// sticky bits (mode & 0777); anything else (nothing, a link, a device) leaves
/// the new file `newFileMode`. A folder at the destination is not replaced:
/// the write fails.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options);
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         Durability durability = Durability::synced);

/// A file as the file system identifies it: device, inode, size and modification time. A path
/// that shows the same identity later names a file that was neither replaced nor written since
/// (as far as its timestamps tell: the test make and rsync rely on).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// readFile, also telling the identity of what was read: none when the file's identity changed
/// while it was read, or when it was modified so recently (within three seconds) that a
/// further change might not show in its coarse timestamps.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path, std::optional<FileIdentity>& identity);

/// A file open for reading, only while it still has a known identity.
class UnchangedFile {
public:
    /// The file at path when it still has this identity; none when it does not, or cannot be opened.
    static std::optional<UnchangedFile> open(const std::filesystem::path& path, const FileIdentity& identity);
    /// The file at path with the identity it has now, to be read in place: none when that identity
    /// cannot be trusted (not a regular file, or modified within the last three seconds, as for
    /// readFile), so that its bytes must be read at once. Fails as readFile does when the file
    /// cannot be opened or is a folder.
    static std::optional<UnchangedFile> open(const std::filesystem::path& path);
    ~UnchangedFile();
    UnchangedFile(UnchangedFile&& other) noexcept;
    UnchangedFile& operator=(UnchangedFile&& other) noexcept;
    int fd() const { return fd_; }
    const FileIdentity& identity() const { return identity_; }
    /// Whether the file still has the identity it was opened with.
    bool isUnchanged() const;
    /// Reads bytes.size() bytes from offset; false when the file ends before them. Read errors
    /// throw std::system_error. A writer updates the timestamps before it changes the data, so
    /// bytes read before isUnchanged() holds are bytes the file had when it was opened.
    bool readAt(std::int64_t offset, std::span<std::uint8_t> bytes) const;

private:
    UnchangedFile(int fd, const FileIdentity& identity) : fd_(fd), identity_(identity) {}
    int fd_;
    FileIdentity identity_;
};

/// The temporary file of an atomic write, as its producer sees it.
class FileOutput {
public:
    FileOutput(int fd, std::filesystem::path path, const AtomicWriteOptions& options);
    /// Appends the bytes in the write's chunks, each announced to its beforeChunk.
    void write(std::span<const std::uint8_t> bytes);
    /// Appends `length` bytes of source from `offset` inside the kernel (copy_file_range or
    /// splice), without passing them through this process. Returns how many it appended: fewer,
    /// down to none, where the source ends early or the kernel cannot copy between the two files;
    /// the caller writes the rest. Other failures throw std::system_error.
    std::int64_t copyFrom(const UnchangedFile& source, std::int64_t offset, std::int64_t length);

private:
    std::int64_t copyInKernel(int source, std::int64_t offset, std::int64_t length);
    std::int64_t copyThroughPipe(int source, std::int64_t offset, std::int64_t length);
    void drainPipe(int pipe, std::int64_t length);

    int fd_;
    std::filesystem::path path_;
    const AtomicWriteOptions& options_;
    std::int64_t offset_ = 0;
};

/// The same atomic write for contents too large to build in memory first: `produce` writes
/// them through the output. An exception from `produce` removes the temporary file.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(FileOutput&)>& produce,
                         const AtomicWriteOptions& options);
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(FileOutput&)>& produce,
                         Durability durability = Durability::synced);

/// Moves a file or folder; fails with EEXIST instead of replacing an existing one.
void moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// Copies a regular file; fails with EEXIST instead of replacing an existing one.
/// The copy is complete or absent.
void copyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// Creates `path`, which must not exist yet (EEXIST otherwise), writes the
/// bytes and flushes them to disk. A failed write removes the file again.
void writeNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Renames `replacement` over `target` in one step (same volume), then flushes
/// the folder. Permission bits pass on as for writeFileAtomically: from a
/// replaced regular file, without set-user-ID, set-group-ID and sticky bits.
void replaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target);

/// Moves a file or folder into the user's Trash ("$XDG_DATA_HOME/Trash", the
/// freedesktop.org layout), under a unique name with its ".trashinfo" record.
/// Fails (EXDEV) for an item on another volume than the Trash.
void moveToTrash(const std::filesystem::path& path);

/// True when both paths name the same file: equal canonical paths, or, when
/// both exist, the same device and inode.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

/// "$XDG_DATA_HOME/Tavolin" (default "~/.local/share/Tavolin"); not created.
std::filesystem::path applicationSupportFolder();

/// The user's temporary folder ($TMPDIR, default "/tmp").
std::filesystem::path temporaryFolder();

}  // namespace Platform
