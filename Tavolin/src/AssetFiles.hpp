#pragma once
// The file work behind the template collection's operations, apart from the
// model so that it can run on a worker thread: it touches only the paths it is
// given. Failures throw std::system_error (errno codes) unless said otherwise.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavolin::AssetFiles {

/// Throws when the bytes are not a template or theme of the kind the extension names.
using Validate = std::function<void(const std::vector<std::uint8_t>& bytes, const std::string& extension)>;

/// Reads a regular file smaller than `limit` bytes. Anything else fails before
/// a byte is read (EINVAL for a FIFO, device or socket, EISDIR for a folder,
/// EFBIG at or above the limit, also when the file grows while it is read);
/// opening never waits for a writer.
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, std::uint64_t limit);

/// `folder`/`base`.`extension` when no file has that name, else the first free
/// "`base` 2.`extension`", "`base` 3.`extension`", ... A dangling link counts as a file.
std::filesystem::path uniqueDestination(const std::filesystem::path& folder, const std::string& base,
                                        const std::string& extension);

/// ".import-<UUID>.pending": the hidden name an import is staged under.
std::string stagingFileName();

/// Copies one picked file into the collection: read (regular, below
/// `sizeLimit`), validated, written to a staging file beside `destination`
/// and moved there without replacing anything. No staging file is left behind.
void importCopy(const std::filesystem::path& source, const std::filesystem::path& destination, std::uint64_t sizeLimit,
                const Validate& validate);

/// Writes a copy of the regular file `source` atomically to `destination`,
/// replacing a file there, reading it in chunks rather than whole.
void writeCopy(const std::filesystem::path& source, const std::filesystem::path& destination);

/// True when a name holds a control character (C0, DEL, C1) or a line or
/// paragraph separator: such names are refused, never stored.
bool hasControlCharacters(std::string_view utf8);

/// The name with those characters shown as U+FFFD, for one line of a message.
std::string printableFileName(std::string_view utf8);

}  // namespace Tavolin::AssetFiles
