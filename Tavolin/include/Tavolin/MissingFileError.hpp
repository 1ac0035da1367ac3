#pragma once
// A presentation that is not where it was asked for: gone since it was opened or
// listed, or never there (a mistyped path given at start-up). Readers fail on a
// missing file in their own ways (a package that cannot be read, a file that
// changed); this error tells the user what happened instead, in one sentence
// (what() returns it) that holds in each of those cases.
#include <Platform/Tasks.hpp>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace Tavolin {

class MissingFileError : public std::runtime_error {
public:
    explicit MissingFileError(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

/// True when nothing is at `file` any more (a link to nothing included); false when something
/// is, or when that cannot be told (a folder on the way that may not be read).
bool isMissingFile(const std::filesystem::path& file);

/// Runs `read`, which reads `file`; when it fails and nothing is at `file` any more, throws
/// MissingFileError instead, whichever step of the read noticed the absence. A cancelled read
/// stays cancelled.
template <class Read>
decltype(auto) readingFile(const std::filesystem::path& file, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const Platform::CancellationError&) {
        throw;
    } catch (...) {
        if (isMissingFile(file)) throw MissingFileError(file);
        throw;
    }
}

}  // namespace Tavolin
