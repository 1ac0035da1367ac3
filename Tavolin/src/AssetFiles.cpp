/*
 * Reads, validates and copies files for the template collection, and checks names for control
 * characters and line separators. Both copy routes open the source through RegularFile, which
 * turns away anything but a regular file. An import holds the whole file in memory, validates it,
 * writes it under a staging name and then moves it into place; a plain copy streams in chunks into
 * an atomic write. The functions share no mutable state.
 */
#include "AssetFiles.hpp"

#include <Platform/Files.hpp>
#include <Platform/Identity.hpp>

#include <array>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavolin::AssetFiles {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;

[[noreturn]] void fail(int error, const std::string& operation, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), operation + " " + path.string());
}

/// A regular file opened for reading, closed on scope exit.
class RegularFile {
public:
    /// O_NONBLOCK keeps the open from waiting on a FIFO until its type has been checked.
    explicit RegularFile(const fs::path& path) : path_(path) {
        do fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) fail(errno, "open", path);
        struct stat info {};
        if (::fstat(fd_, &info) != 0) fail(errno, "stat", path);
        if (!S_ISREG(info.st_mode)) fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, "read", path);
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    ~RegularFile() { ::close(fd_); }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    std::uint64_t size() const { return size_; }

    /// Up to `count` bytes; 0 at the end of the file.
    std::size_t read(std::uint8_t* buffer, std::size_t count) {
        // A read interrupted by a signal is tried again. A short count is passed on as it is, so
        // callers must loop until 0.
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, count);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) fail(errno, "read", path_);
        }
    }

private:
    fs::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The length of the control character or separator that starts at `i`, else 0.
std::size_t controlLengthAt(std::string_view text, std::size_t i) {
    // Past the end this gives 0xFF, which matches none of the tests below, so a sequence cut off
    // by the end of the text counts as no control character.
    const auto byte = [&](std::size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0xFF; };
    if (byte(i) < 0x20 || byte(i) == 0x7F) return 1;
    if (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;                           // C1
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) return 3;  // U+2028/9
    return 0;
}

}  // namespace

std::vector<std::uint8_t> readRegularFile(const fs::path& path, std::uint64_t limit) {
    RegularFile file(path);
    if (file.size() >= limit) fail(EFBIG, "read", path);
    // One byte more than measured shows a file that grew since.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()) + 1);
    std::size_t used = 0;
    while (std::size_t got = file.read(bytes.data() + used, bytes.size() - used)) {
        used += got;
        // The buffer grows as soon as it is full, because a read into zero bytes would look like
        // the end of the file. With a limit of 100, a 99-byte file gets a 100-byte buffer and
        // passes; one more byte fills it and fails with EFBIG.
        if (used == bytes.size()) {
            if (bytes.size() >= limit) fail(EFBIG, "read", path);
            bytes.resize(std::min<std::uint64_t>(limit, 2 * bytes.size()));
        }
    }
    bytes.resize(used);
    return bytes;
}

fs::path uniqueDestination(const fs::path& folder, const std::string& base, const std::string& extension) {
    const auto candidate = [&](const std::string& name) { return folder / (name + "." + extension); };
    const auto isFree = [](const fs::path& path) {
        // A path that cannot be examined counts as free, which ends the search instead of letting
        // it run on. The answer holds only for the moment of the check.
        std::error_code error;
        return !fs::exists(fs::symlink_status(path, error));
    };
    fs::path destination = candidate(base);
    for (int number = 2; !isFree(destination); ++number) destination = candidate(base + " " + std::to_string(number));
    return destination;
}

std::string stagingFileName() {
    return ".import-" + Platform::makeUUID() + ".pending";
}

void importCopy(const fs::path& source, const fs::path& destination, std::uint64_t sizeLimit,
                const Validate& validate) {
    const auto bytes = readRegularFile(source, sizeLimit);
    std::string extension = source.extension().string();  // as it stands: the validator ignores its case
    if (!extension.empty()) extension.erase(0, 1);
    validate(bytes, extension);
    // In the destination's own folder, so the move stays within one file system.
    const fs::path staging = destination.parent_path() / stagingFileName();
    try {
        Platform::writeNewFile(staging, bytes);
        Platform::moveNoReplace(staging, destination);
    } catch (...) {
        // The error_code overload keeps a failed cleanup from replacing the original exception; a
        // staging file that was never created is no error here.
        std::error_code ignored;
        fs::remove(staging, ignored);
        throw;
    }
}

void writeCopy(const fs::path& source, const fs::path& destination) {
    // Opened before the atomic write starts, so a source that cannot be opened fails without
    // touching the destination.
    RegularFile file(source);
    Platform::writeFileAtomically(destination, [&](Platform::FileOutput& output) {
        std::vector<std::uint8_t> buffer(chunkSize);
        while (std::size_t got = file.read(buffer.data(), buffer.size())) output.write({buffer.data(), got});
    });
}

bool hasControlCharacters(std::string_view utf8) {
    // Stepping byte by byte is enough: in valid UTF-8 the bytes that start a match cannot occur
    // inside another character.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (controlLengthAt(utf8, i) != 0) return true;
    return false;
}

std::string printableFileName(std::string_view utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        // Skipping the whole sequence gives one U+FFFD per character: the bytes C2 85 become a
        // single mark, not two.
        if (const std::size_t length = controlLengthAt(utf8, i)) {
            text += "\xEF\xBF\xBD";
            i += length;
        } else {
            text += utf8[i++];
        }
    }
    return text;
}

}  // namespace Tavolin::AssetFiles
