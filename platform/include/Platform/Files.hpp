#pragma once
// File services. Failures throw std::system_error whose code is the errno
// value; code().message() is the system's description of the error.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Platform {

/// Reads a whole file with read() (never memory-mapped, so a file truncated by
/// another program gives an error instead of a crash).
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

/// Writes a file atomically: a temporary file in the same folder, fsync,
/// rename over the destination, fsync of the folder. On failure the
/// destination is untouched and the temporary file is removed.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Moves a file or folder; fails with EEXIST instead of replacing an existing one.
void moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// Copies a regular file; fails with EEXIST instead of replacing an existing one.
/// The copy is complete or absent.
void copyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// True when both paths name the same file: equal canonical paths, or, when
/// both exist, the same device and inode.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

/// "$XDG_DATA_HOME/Tavolin" (default "~/.local/share/Tavolin"); not created.
std::filesystem::path applicationSupportFolder();

/// The user's temporary folder ($TMPDIR, default "/tmp").
std::filesystem::path temporaryFolder();

}  // namespace Platform
