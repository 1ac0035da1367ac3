/*
 * Words the error for a file that is gone, naming only its last path component, and tests whether
 * a path is gone.
 */
#include <Tavolin/MissingFileError.hpp>

#include <system_error>

namespace Tavolin {

MissingFileError::MissingFileError(const std::filesystem::path& file)
    : std::runtime_error("Tavolin cannot find \u201C" + file.filename().string() +
                         "\u201D. It may have been moved, renamed or deleted; open it from where it is now."),
      file_(file) {}

bool isMissingFile(const std::filesystem::path& file) {
    std::error_code error;
    // A lookup that is refused gives another type, so it does not count as missing.
    return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace Tavolin
