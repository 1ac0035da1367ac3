#pragma once
// The reading loop behind readFile, apart so that a file changing while it is
// read can be shown with a pipe and a wrong expected size.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform {

/// Reads `fd` to its end; `expectedSize` is what the file measured when opened.
std::vector<std::uint8_t> readAll(int fd, std::size_t expectedSize, const std::filesystem::path& path);

}  // namespace Platform
