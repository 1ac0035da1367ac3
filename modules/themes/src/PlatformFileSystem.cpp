/*
 * Implements the file system interface on the real disk, partly with std::filesystem and POSIX
 * calls and partly by handing over to the Platform functions. Errors found here are thrown as
 * std::system_error or its subclass filesystem_error, except where a missing modification time is
 * tolerated.
 */
#include "Themes/FileSystem.hpp"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

#include <Platform/Files.hpp>

namespace Themes {
namespace fs = std::filesystem;

namespace {

// Scheme files are a few kilobytes; anything this large is not one.
constexpr off_t maximumFileSize = off_t{16} << 20;

[[noreturn]] void throwError(std::errc error, const std::string& what) {
    throw std::system_error(std::make_error_code(error), what);
}

}  // namespace

bool PlatformFileSystem::exists(const fs::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<FileSystem::Entry> PlatformFileSystem::listFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        // Skipping dot names also keeps the hidden temporary files of ThemeLibrary out of a
        // listing.
        if (name.empty() || name.front() == '.') continue;
        Entry entry{item.path(), std::nullopt};
        std::error_code error;
        const fs::file_time_type modified = item.last_write_time(error);
        // A file whose time cannot be read, for instance because it has just vanished, stays in
        // the list without one.
        if (!error) {
            entry.modifiedAt = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                std::chrono::file_clock::to_sys(modified));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PlatformFileSystem::createFolders(const fs::path& folder) {
    fs::create_directories(folder);
}

std::vector<std::uint8_t> PlatformFileSystem::readFile(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    // Pipes and devices are refused before anything opens them, since reading one could block or
    // never end. A folder passes this check and is left to Platform::readFile.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) throwError(std::errc::invalid_argument, path.string());
    // The limit is 16 * 1,048,576 = 16,777,216 bytes; a file of exactly that size is still read.
    if (info.st_size > maximumFileSize) throwError(std::errc::file_too_large, path.string());
    return Platform::readFile(path);
}

void PlatformFileSystem::writeNewFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    Platform::writeNewFile(path, bytes);
}

void PlatformFileSystem::replaceFile(const fs::path& replacement, const fs::path& target) {
    Platform::replaceFile(replacement, target);
}

void PlatformFileSystem::moveNoReplace(const fs::path& from, const fs::path& to) {
    Platform::moveNoReplace(from, to);
}

void PlatformFileSystem::copyNoReplace(const fs::path& from, const fs::path& to) {
    Platform::copyNoReplace(from, to);
}

void PlatformFileSystem::remove(const fs::path& path) {
    // fs::remove returns false for a missing path instead of throwing, so that case is turned into
    // an error here.
    if (!fs::remove(path)) throwError(std::errc::no_such_file_or_directory, path.string());
}

void PlatformFileSystem::moveToTrash(const fs::path& path) {
    Platform::moveToTrash(path);
}

bool PlatformFileSystem::isSameFile(const fs::path& a, const fs::path& b) {
    return Platform::isSameFile(a, b);
}

}  // namespace Themes
