#pragma once
// The file work of the theme library, behind an interface so that tests can
// inject failures. Every operation throws std::system_error on failure; its
// code().message() is the description shown to the user.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace Themes {

class FileSystem {
public:
    struct Entry {
        std::filesystem::path path;
        /// Absent when the date cannot be read.
        std::optional<std::chrono::system_clock::time_point> modifiedAt;
    };

    virtual ~FileSystem() = default;

    /// True when an item of any kind is at the path (a dangling link counts).
    virtual bool exists(const std::filesystem::path& path) = 0;
    /// The direct entries of a folder, hidden ones (".name") left out.
    virtual std::vector<Entry> listFolder(const std::filesystem::path& folder) = 0;
    /// Creates the folder and any missing parents; an existing folder is fine.
    virtual void createFolders(const std::filesystem::path& folder) = 0;
    virtual std::vector<std::uint8_t> readFile(const std::filesystem::path& path) = 0;
    /// Writes a file that must not exist yet.
    virtual void writeNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
    /// Puts `replacement` in the place of `target` in one step.
    virtual void replaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target) = 0;
    /// Both fail with EEXIST rather than replace an existing item.
    virtual void moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void copyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Fails when nothing is at the path.
    virtual void remove(const std::filesystem::path& path) = 0;
    virtual void moveToTrash(const std::filesystem::path& path) = 0;
    virtual bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
};

/// The real file system, through the platform layer.
class PlatformFileSystem : public FileSystem {
public:
    bool exists(const std::filesystem::path& path) override;
    std::vector<Entry> listFolder(const std::filesystem::path& folder) override;
    void createFolders(const std::filesystem::path& folder) override;
    /// Refuses devices and pipes, whose reads could block forever, and files
    /// over 16 MiB, which cannot be scheme files.
    std::vector<std::uint8_t> readFile(const std::filesystem::path& path) override;
    void writeNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
    void replaceFile(const std::filesystem::path& replacement, const std::filesystem::path& target) override;
    void moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void copyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;
    void moveToTrash(const std::filesystem::path& path) override;
    bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) override;
};

}  // namespace Themes
