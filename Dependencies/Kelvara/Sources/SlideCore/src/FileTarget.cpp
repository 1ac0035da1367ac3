#include "SlideCore/FileTarget.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Platform/Tasks.hpp>

#include "SlideCore/SlideError.hpp"

namespace SlideCore {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t chunkSize = 65'536;

[[noreturn]] void throwErrno(int error, const std::string& operation, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), operation + " " + path.string());
}

[[noreturn]] void throwErrno(const std::string& operation, const fs::path& path) {
    throwErrno(errno, operation, path);
}

// The temporary file of one write: closed and removed unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& destination) {
        std::string pattern = (destination.parent_path() / ".kelvara-XXXXXX").string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) throwErrno("create temporary file for", destination);
        path_ = pattern;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    void commit(const fs::path& destination) {
        if (::rename(path_.c_str(), destination.c_str()) != 0) throwErrno("rename", destination);
        committed_ = true;
    }

private:
    int fd_ = -1;
    fs::path path_;
    bool committed_ = false;
};

// A regular file keeps its permission bits when replaced; anything else at the
// destination (nothing, a link, a folder) leaves the owner-only mode of mkstemp.
void takeOverPermissions(const TemporaryFile& file, const fs::path& destination) {
    struct stat info {};
    if (::lstat(destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::fchmod(file.fd(), info.st_mode & 0777) != 0) throwErrno("fchmod", file.path());
}

void writeChunks(const TemporaryFile& file, std::span<const std::uint8_t> bytes,
                 const FileTarget::BeforeChunk& beforeChunk) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        Platform::checkCancellation();
        if (beforeChunk) beforeChunk(static_cast<std::int64_t>(offset));
        const std::size_t length = std::min(chunkSize, bytes.size() - offset);
        const ssize_t written = ::write(file.fd(), bytes.data() + offset, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno("write", file.path());
        }
        if (written == 0) throwErrno(EIO, "write", file.path());
        offset += static_cast<std::size_t>(written);
    }
}

// Makes the rename itself durable. Some file systems cannot sync a folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throwErrno("open", folder);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != EROFS) throwErrno(error, "fsync", folder);
}

}  // namespace

void FileTarget::write(std::span<const std::uint8_t> bytes, const BeforeChunk& beforeChunk,
                       const BeforeCommit& beforeCommit) const {
    Platform::checkCancellation();
    const fs::path name = path_.filename();
    if (name.empty() || name == "." || name == "..") {
        throw SlideError::invalidModel("FileTargetにはfile URLが必要です");
    }
    TemporaryFile file(path_);
    takeOverPermissions(file, path_);
    writeChunks(file, bytes, beforeChunk);
    Platform::checkCancellation();
    if (::fsync(file.fd()) != 0) throwErrno("fsync", file.path());
    if (beforeCommit) beforeCommit();
    Platform::checkCancellation();
    file.commit(path_);
    const fs::path parent = path_.parent_path();
    syncFolder(parent.empty() ? fs::path(".") : parent);
}

}  // namespace SlideCore
