/*
 * Stores a folder as the bytes of its canonical path and later turns those bytes back into a
 * folder, as long as the path still resolves, with a separate check that it can be read.
 */
#include <Tavolin/FolderBookmark.hpp>

#include <system_error>

#include <unistd.h>

namespace Tavolin::FolderBookmark {

std::optional<QByteArray> make(const std::filesystem::path& folder) {
    std::error_code failed;
    const auto canonical = std::filesystem::canonical(folder, failed);
    if (failed) return std::nullopt;
    return QByteArray::fromStdString(canonical.string());
}

std::optional<Resolution> resolve(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    const std::filesystem::path remembered(data.toStdString());
    std::error_code failed;
    auto folder = std::filesystem::canonical(remembered, failed);
    if (failed) return std::nullopt;
    // Bytes written by make were canonical, so a difference means the path now runs through a
    // symbolic link.
    const bool isStale = folder != remembered;
    return Resolution{std::move(folder), isStale};
}

bool startAccess(const std::filesystem::path& folder) {
    std::error_code failed;
    return std::filesystem::is_directory(folder, failed) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

}  // namespace Tavolin::FolderBookmark
