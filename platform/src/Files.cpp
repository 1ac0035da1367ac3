#include "Platform/Files.hpp"
#include "FileReading.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;

[[noreturn]] void throwErrno(int error, const std::string& operation, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), operation + " " + path.string());
}

[[noreturn]] void throwErrno(const std::string& operation, const fs::path& path) {
    throwErrno(errno, operation, path);
}

// A file descriptor closed on scope exit.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    /// close() reports late write errors (NFS), so it is checked where data was written.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

int openRetrying(const fs::path& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void writeAll(int fd, const std::uint8_t* bytes, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, std::min(size, chunkSize));
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno("write", path);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Bytes read, 0 at the end of the file.
std::size_t readSome(int fd, std::uint8_t* buffer, std::size_t size, const fs::path& path) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) throwErrno("read", path);
    }
}

// Bytes read, fewer than `size` only at the end of the file.
std::size_t readFully(int fd, std::uint8_t* buffer, std::size_t size, const fs::path& path) {
    std::size_t used = 0;
    while (used < size) {
        const std::size_t count = readSome(fd, buffer + used, size - used, path);
        if (count == 0) break;
        used += count;
    }
    return used;
}

// Filling fresh memory costs a page fault per page; with large pages a big file's buffer takes
// a few hundred faults instead of tens of thousands. Only the large pages inside the buffer are
// asked for, which the file fills, so a buffer of a few megabytes gains too and takes no more
// memory. Only a hint: failure changes nothing.
void preferLargePages(void* memory, std::size_t size) {
    constexpr std::size_t largePage = std::size_t{2} << 20;
    if (size < largePage) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(memory) + largePage - 1) & ~(largePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(memory) + size) & ~(largePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// A buffer of `size` zero bytes for a file's contents, in large pages where they fit.
std::vector<std::uint8_t> fileBuffer(std::size_t size) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    preferLargePages(bytes.data(), size);
    bytes.resize(size);
    return bytes;
}

fs::path folderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(openRetrying(folder, O_RDONLY | O_DIRECTORY));
    if (fd.get() < 0) throwErrno("open", folder);
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) throwErrno("fsync", folder);
}

int renameNoReplace(const fs::path& from, const fs::path& to) {
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

/// A new file "<prefix>XXXXXX" beside `destination` (the prefix ".<name>." unless
/// given), removed again unless kept.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& destination, mode_t mode, const std::string& prefix = {}) {
        static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        const fs::path folder = folderOf(destination);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::array<std::uint8_t, 6> random{};
            if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
                throwErrno("getrandom for", destination);
            }
            std::string name = prefix.empty() ? "." + destination.filename().string() + "." : prefix;
            for (const std::uint8_t byte : random) name += letters[byte % (sizeof letters - 1)];
            path_ = folder / name;
            // The mode passes through the umask, as for any newly created file.
            const int fd = openRetrying(path_, O_WRONLY | O_CREAT | O_EXCL, mode);
            if (fd >= 0) {
                fd_ = std::make_unique<FileDescriptor>(fd);
                return;
            }
            if (errno != EEXIST) throwErrno("create temporary file for", destination);
        }
        throwErrno(EEXIST, "create temporary file for", destination);
    }
    ~TemporaryFile() {
        fd_.reset();
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_->get(); }
    const fs::path& path() const { return path_; }

    /// Flushes the data to disk when asked and closes the file.
    void close(Durability durability) {
        if (durability == Durability::synced && ::fsync(fd_->get()) != 0) throwErrno("fsync", path_);
        if (fd_->close() != 0) throwErrno("close", path_);
    }
    void keep() { kept_ = true; }

private:
    fs::path path_;
    std::unique_ptr<FileDescriptor> fd_;
    bool kept_ = false;
};

/// The large regular file a rename is about to replace, held open so that the rename only drops
/// its name: a file system frees a big file's blocks when its last name and descriptor are gone,
/// tens of milliseconds per hundred megabytes, and the writer need not wait for that.
class ReplacedFile {
public:
    explicit ReplacedFile(const fs::path& path) {
        constexpr off_t worthHolding = off_t{16} << 20;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_size >= worthHolding)
            fd_ = fd;
        else
            ::close(fd);
    }
    ~ReplacedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    /// Closes the file on a thread of its own (not a pool worker, which it would hold up).
    void releaseInBackground() {
        if (fd_ < 0) return;
        std::thread([fd = std::exchange(fd_, -1)] { ::close(fd); }).detach();
    }

private:
    int fd_ = -1;
};

// Moves a regular file where renameat2 is unavailable: link() refuses an
// existing destination just as RENAME_NOREPLACE does.
void linkThenUnlink(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) throwErrno("move", from);
    if (::unlink(from.c_str()) != 0) throwErrno("remove", from);
}

bool isRegularFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

AtomicWriteOptions optionsWith(Durability durability) {
    AtomicWriteOptions options;
    options.durability = durability;
    return options;
}

// The permission bits a file replacing `path` takes over: those of a regular file
// there, without set-user-ID, set-group-ID and sticky bits, which must never pass
// to new contents. A link is not followed: its target is not what is replaced.
std::optional<mode_t> permissionsToKeep(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_mode & 0777;
}

}  // namespace

std::vector<std::uint8_t> readFile(const fs::path& path) {
    FileDescriptor fd(openRetrying(path, O_RDONLY));
    if (fd.get() < 0) throwErrno("open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwErrno("stat", path);
    if (S_ISDIR(info.st_mode)) throwErrno(EISDIR, "read", path);
    return readAll(fd.get(), info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, path);
}

namespace {

FileIdentity identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// Timestamps are coarse (a clock tick, up to two seconds on some file systems): a file modified
// that recently could be written again without its identity changing, so it gets none.
bool isRecentlyModified(const struct stat& info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - info.st_mtim.tv_sec < 3;
}

}  // namespace

std::vector<std::uint8_t> readFile(const fs::path& path, std::optional<FileIdentity>& identity) {
    identity.reset();
    FileDescriptor fd(openRetrying(path, O_RDONLY));
    if (fd.get() < 0) throwErrno("open", path);
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0) throwErrno("stat", path);
    if (S_ISDIR(before.st_mode)) throwErrno(EISDIR, "read", path);
    auto bytes = readAll(fd.get(), before.st_size > 0 ? static_cast<std::size_t>(before.st_size) : 0, path);
    struct stat after {};
    if (S_ISREG(before.st_mode) && ::fstat(fd.get(), &after) == 0 && identityOf(before) == identityOf(after) &&
        static_cast<std::int64_t>(bytes.size()) == static_cast<std::int64_t>(before.st_size) &&
        !isRecentlyModified(after))
        identity = identityOf(after);
    return bytes;
}

std::optional<UnchangedFile> UnchangedFile::open(const fs::path& path, const FileIdentity& identity) {
    FileDescriptor fd(openRetrying(path, O_RDONLY));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || identityOf(info) != identity) return std::nullopt;
    return UnchangedFile(fd.release(), identity);
}

std::optional<UnchangedFile> UnchangedFile::open(const fs::path& path) {
    // Without blocking, so that a pipe's name gives no file instead of waiting for a writer.
    FileDescriptor fd(openRetrying(path, O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0) throwErrno("open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwErrno("stat", path);
    if (S_ISDIR(info.st_mode)) throwErrno(EISDIR, "read", path);
    if (!S_ISREG(info.st_mode) || isRecentlyModified(info)) return std::nullopt;
    return UnchangedFile(fd.release(), identityOf(info));
}

UnchangedFile::~UnchangedFile() {
    if (fd_ >= 0) ::close(fd_);
}

UnchangedFile::UnchangedFile(UnchangedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), identity_(other.identity_) {}

UnchangedFile& UnchangedFile::operator=(UnchangedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        identity_ = other.identity_;
    }
    return *this;
}

bool UnchangedFile::isUnchanged() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 && identityOf(info) == identity_;
}

bool UnchangedFile::readAt(std::int64_t offset, std::span<std::uint8_t> bytes) const {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t count = ::pread(fd_, bytes.data() + used, bytes.size() - used,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(used)));
        if (count < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "read");
        }
        if (count == 0) return false;
        used += static_cast<std::size_t>(count);
    }
    return true;
}

namespace {

std::int64_t pageSize() {
    static const std::int64_t size = [] {
        const long value = ::sysconf(_SC_PAGESIZE);
        return value > 0 ? std::int64_t{value} : std::int64_t{4096};
    }();
    return size;
}

bool cannotCopyInKernel(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

}  // namespace

// The kernel's own copy moves the bytes through a small pipe of its own, in pieces of about 64 KiB
// counted from wherever the copy starts. Unless that is the start of a page in both files, each
// piece begins and ends within a page of the destination, and on a 200 MB file both the copy and
// the flush to disk after it took about half as long again as for a copy from the start of a page
// (a package's untouched entries rarely begin on one). Such copies go through a large pipe of
// this process instead, in pieces that end on aligned places of the destination.
std::int64_t FileOutput::copyFrom(const UnchangedFile& source, std::int64_t offset, std::int64_t length) {
    constexpr std::int64_t worthPiping = std::int64_t{1} << 20;
    std::int64_t copied = 0;
    if (length >= worthPiping && (offset % pageSize() != 0 || offset_ % pageSize() != 0))
        copied = copyThroughPipe(source.fd(), offset, length);
    if (copied < length) copied += copyInKernel(source.fd(), offset + copied, length - copied);
    return copied;
}

std::int64_t FileOutput::copyInKernel(int source, std::int64_t offset, std::int64_t length) {
    loff_t from = offset;
    std::int64_t copied = 0;
    while (copied < length) {
        const ssize_t done =
            ::copy_file_range(source, &from, fd_, nullptr, static_cast<std::size_t>(length - copied), 0);
        if (done > 0) {
            copied += done;
            offset_ += done;
            continue;
        }
        if (done == 0) break;  // the source ended early: the caller writes what is left
        if (errno == EINTR) continue;
        if (cannotCopyInKernel(errno)) break;
        throwErrno("copy", path_);
    }
    return copied;
}

std::int64_t FileOutput::copyThroughPipe(int source, std::int64_t offset, std::int64_t length) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return 0;
    const FileDescriptor readEnd(ends[0]);
    const FileDescriptor writeEnd(ends[1]);
    // Pieces of 256 KiB, each ending at a multiple of that size in the destination: smaller ones
    // left the copy slower, larger ones now and then stalled it. A piece read from within a page
    // takes one page more of the pipe than its length; a smaller pipe only means smaller pieces.
    constexpr std::int64_t largestPiece = std::int64_t{256} << 10;
    ::fcntl(writeEnd.get(), F_SETPIPE_SZ, static_cast<int>(2 * largestPiece));
    const std::int64_t capacity = ::fcntl(writeEnd.get(), F_GETPIPE_SZ);
    if (capacity < 2 * pageSize()) return 0;
    const auto piece = std::min(
        largestPiece, static_cast<std::int64_t>(std::bit_floor(static_cast<std::uint64_t>(capacity - pageSize()))));
    loff_t from = offset;
    std::int64_t copied = 0;
    while (copied < length) {
        const std::int64_t wanted = std::min(length - copied, piece - offset_ % piece);
        const ssize_t taken = ::splice(source, &from, writeEnd.get(), nullptr, static_cast<std::size_t>(wanted), 0);
        if (taken == 0) break;  // the source ended early
        if (taken < 0) {
            if (errno == EINTR) continue;
            if (cannotCopyInKernel(errno) || errno == EAGAIN) break;  // the rest is copied another way
            throwErrno("copy", path_);
        }
        drainPipe(readEnd.get(), taken);
        copied += taken;
    }
    return copied;
}

// Moves `length` bytes waiting in the pipe to the end of the file; through memory where the file
// takes no pipe, since the pipe holds bytes already taken from the source.
void FileOutput::drainPipe(int pipe, std::int64_t length) {
    while (length > 0) {
        const ssize_t written = ::splice(pipe, nullptr, fd_, nullptr, static_cast<std::size_t>(length), 0);
        if (written > 0) {
            offset_ += written;
            length -= written;
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && !cannotCopyInKernel(errno)) throwErrno("copy", path_);
        std::vector<std::uint8_t> held(static_cast<std::size_t>(length));
        if (readFully(pipe, held.data(), held.size(), path_) != held.size()) throwErrno(EIO, "copy", path_);
        write(held);
        return;
    }
}

std::vector<std::uint8_t> readFile(const fs::path& path, std::size_t maxBytes) {
    FileDescriptor fd(openRetrying(path, O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0) throwErrno("open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwErrno("stat", path);
    if (S_ISDIR(info.st_mode)) throwErrno(EISDIR, "read", path);
    if (!S_ISREG(info.st_mode)) throwErrno(EINVAL, "read", path);
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) throwErrno(EFBIG, "read", path);
    // One byte beyond the cap tells a file that grew since it was measured. Its buffer takes
    // large pages as readAll's does: a deck of 20 MB otherwise spends most of its read on the
    // first use of five thousand small ones.
    std::vector<std::uint8_t> bytes = fileBuffer(static_cast<std::size_t>(info.st_size) + 1);
    const std::size_t used = readFully(fd.get(), bytes.data(), bytes.size(), path);
    if (used > maxBytes) throwErrno(EFBIG, "read", path);
    bytes.resize(used);
    return bytes;
}

// A large file is read into a buffer of exactly its size, so it is never copied again; only a
// file that grew since it was measured needs a larger buffer.
std::vector<std::uint8_t> readAll(int fd, std::size_t expectedSize, const fs::path& path) {
    std::vector<std::uint8_t> bytes = fileBuffer(expectedSize);
    std::size_t used = readFully(fd, bytes.data(), bytes.size(), path);
    std::array<std::uint8_t, 4096> probe;
    while (used == bytes.size()) {
        const std::size_t extra = readSome(fd, probe.data(), probe.size(), path);
        if (extra == 0) return bytes;
        bytes.resize(std::max(2 * used, used + std::max(extra, std::size_t{64 * 1024})));
        std::copy_n(probe.begin(), extra, bytes.begin() + static_cast<std::ptrdiff_t>(used));
        used += extra;
        used += readFully(fd, bytes.data() + used, bytes.size() - used, path);
    }
    // The file shrank or grew while it was read.
    bytes.resize(used);
    bytes.shrink_to_fit();
    return bytes;
}

FileOutput::FileOutput(int fd, fs::path path, const AtomicWriteOptions& options)
    : fd_(fd), path_(std::move(path)), options_(options) {}

void FileOutput::write(std::span<const std::uint8_t> bytes) {
    const std::size_t writeSize = std::max<std::size_t>(options_.chunkSize, 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (options_.beforeChunk) options_.beforeChunk(offset_);
        const ssize_t written = ::write(fd_, bytes.data() + done, std::min(writeSize, bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno("write", path_);
        }
        if (written == 0) throwErrno(EIO, "write", path_);  // would otherwise loop for ever
        done += static_cast<std::size_t>(written);
        offset_ += written;
    }
}

void writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, const AtomicWriteOptions& options) {
    writeFileAtomically(
        path, [bytes](FileOutput& output) { output.write(bytes); }, options);
}

void writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes, Durability durability) {
    writeFileAtomically(path, bytes, optionsWith(durability));
}

void writeFileAtomically(const fs::path& path, const std::function<void(FileOutput&)>& produce,
                         const AtomicWriteOptions& options) {
    TemporaryFile temporary(path, static_cast<mode_t>(options.newFileMode), options.temporaryPrefix);
    if (const std::optional<mode_t> mode = permissionsToKeep(path); mode && ::fchmod(temporary.fd(), *mode) != 0) {
        throwErrno("chmod", temporary.path());
    }
    FileOutput output(temporary.fd(), temporary.path(), options);
    produce(output);
    temporary.close(options.durability);
    if (options.beforeCommit) options.beforeCommit();
    ReplacedFile replaced(path);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) throwErrno("rename", path);
    temporary.keep();
    replaced.releaseInBackground();
    if (options.durability == Durability::synced) syncFolder(folderOf(path));
}

void writeFileAtomically(const fs::path& path, const std::function<void(FileOutput&)>& produce, Durability durability) {
    writeFileAtomically(path, produce, optionsWith(durability));
}

void moveNoReplace(const fs::path& from, const fs::path& to) {
    if (renameNoReplace(from, to) == 0) return;
    const int error = errno;
    if ((error == EINVAL || error == ENOSYS) && isRegularFile(from)) {
        linkThenUnlink(from, to);  // the file system lacks RENAME_NOREPLACE
        return;
    }
    if (error == EXDEV && isRegularFile(from)) {
        copyNoReplace(from, to);
        if (::unlink(from.c_str()) != 0) throwErrno("remove", from);
        return;
    }
    throwErrno(error, "move", from);
}

void copyNoReplace(const fs::path& from, const fs::path& to) {
    FileDescriptor source(openRetrying(from, O_RDONLY));
    if (source.get() < 0) throwErrno("open", from);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0) throwErrno("stat", from);
    if (!S_ISREG(info.st_mode)) throwErrno(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, "copy", from);
    struct stat destination {};
    if (::lstat(to.c_str(), &destination) == 0) throwErrno(EEXIST, "copy to", to);

    TemporaryFile temporary(to, info.st_mode & 0777);
    std::vector<std::uint8_t> buffer(chunkSize);
    for (;;) {
        const std::size_t count = readSome(source.get(), buffer.data(), buffer.size(), from);
        if (count == 0) break;
        writeAll(temporary.fd(), buffer.data(), count, temporary.path());
    }
    temporary.close(Durability::synced);
    // Publish the finished copy without replacing anything that appeared meanwhile.
    if (::link(temporary.path().c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) throwErrno("copy to", to);
        if (renameNoReplace(temporary.path(), to) != 0) throwErrno("copy to", to);
        temporary.keep();
    }
    syncFolder(folderOf(to));
}

void writeNewFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    FileDescriptor fd(openRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0644));
    if (fd.get() < 0) throwErrno("create", path);
    try {
        writeAll(fd.get(), bytes.data(), bytes.size(), path);
        if (::fsync(fd.get()) != 0) throwErrno("fsync", path);
        if (fd.close() != 0) throwErrno("close", path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

void replaceFile(const fs::path& replacement, const fs::path& target) {
    if (const std::optional<mode_t> mode = permissionsToKeep(target);
        mode && ::chmod(replacement.c_str(), *mode) != 0) {
        throwErrno("chmod", replacement);
    }
    if (::rename(replacement.c_str(), target.c_str()) != 0) throwErrno("replace", target);
    syncFolder(folderOf(target));
}

bool isSameFile(const fs::path& a, const fs::path& b) {
    std::error_code errorA;
    std::error_code errorB;
    const fs::path canonicalA = fs::weakly_canonical(a, errorA);
    const fs::path canonicalB = fs::weakly_canonical(b, errorB);
    if (!errorA && !errorB && canonicalA == canonicalB) return true;
    struct stat infoA {};
    struct stat infoB {};
    return ::stat(a.c_str(), &infoA) == 0 && ::stat(b.c_str(), &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

fs::path homeFolder() {
    const std::string home = environment("HOME");
    if (!home.empty()) return home;
    std::array<char, 4096> buffer{};
    struct passwd entry {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr) {
        return result->pw_dir;
    }
    return "/";
}

fs::path dataHome() {
    // Relative values are invalid and ignored, as the base-directory rules say.
    const fs::path configured = environment("XDG_DATA_HOME");
    return configured.is_absolute() ? configured : homeFolder() / ".local" / "share";
}

// The Trash records paths as URIs do: every byte outside a small safe set as %XX.
std::string percentEncoded(const std::string& path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

std::string localDeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &local);
    return {text.data(), length};
}

void makeTrashFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throwErrno("create", folder);
}

// "name.ext", then "name 2.ext", "name 3.ext", ...
std::string trashName(const fs::path& path, int attempt) {
    if (attempt == 1) return path.filename().string();
    return path.stem().string() + " " + std::to_string(attempt) + path.extension().string();
}

// 0 or the errno of a move that never replaces what is in the Trash already.
int moveIntoTrash(const fs::path& from, const fs::path& to) {
    if (renameNoReplace(from, to) == 0) return 0;
    const int error = errno;
    if ((error != EINVAL && error != ENOSYS) || !isRegularFile(from)) return error;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.c_str());
        return unlinkError;
    }
    return 0;
}

}  // namespace

fs::path applicationSupportFolder() {
    return dataHome() / "Tavolin";
}

void moveToTrash(const fs::path& path) {
    const fs::path item = fs::absolute(path).lexically_normal();
    struct stat info {};
    if (::lstat(item.c_str(), &info) != 0) throwErrno("move to Trash", path);

    const fs::path trash = dataHome() / "Trash";
    fs::create_directories(trash.parent_path());
    makeTrashFolder(trash);
    makeTrashFolder(trash / "files");
    makeTrashFolder(trash / "info");

    const std::string record =
        "[Trash Info]\nPath=" + percentEncoded(item.string()) + "\nDeletionDate=" + localDeletionDate() + "\n";
    const std::span<const std::uint8_t> recordBytes(reinterpret_cast<const std::uint8_t*>(record.data()),
                                                    record.size());
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const std::string name = trashName(item, attempt);
        // The record comes first and claims the name, so two deletions never share one.
        const fs::path recordPath = trash / "info" / (name + ".trashinfo");
        try {
            writeNewFile(recordPath, recordBytes);
        } catch (const std::system_error& error) {
            if (error.code() == std::errc::file_exists) continue;
            throw;
        }
        const int error = moveIntoTrash(item, trash / "files" / name);
        if (error == 0) return;
        ::unlink(recordPath.c_str());
        if (error != EEXIST) throwErrno(error, "move to Trash", path);
    }
    throwErrno(EEXIST, "move to Trash", path);
}

fs::path temporaryFolder() {
    const std::string folder = environment("TMPDIR");
    return folder.empty() ? fs::path("/tmp") : fs::path(folder);
}

}  // namespace Platform
