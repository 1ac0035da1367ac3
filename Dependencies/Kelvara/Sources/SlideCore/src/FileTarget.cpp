#include "SlideCore/FileTarget.hpp"

#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>

#include "SlideCore/SlideError.hpp"

namespace SlideCore {

void FileTarget::write(std::span<const std::uint8_t> bytes, const BeforeChunk& beforeChunk,
                       const BeforeCommit& beforeCommit) const {
    Platform::checkCancellation();
    const std::filesystem::path name = path_.filename();
    if (name.empty() || name == "." || name == "..") {
        throw SlideError::invalidModel("FileTargetにはfile URLが必要です");
    }
    // A cancelled save stops before the next chunk or before the rename, never after it.
    Platform::AtomicWriteOptions options;
    options.newFileMode = 0600;
    options.temporaryPrefix = ".kelvara-";
    options.chunkSize = 65'536;
    options.beforeChunk = [&](std::int64_t offset) {
        Platform::checkCancellation();
        if (beforeChunk) beforeChunk(offset);
    };
    options.beforeCommit = [&] {
        if (beforeCommit) beforeCommit();
        Platform::checkCancellation();
    };
    Platform::writeFileAtomically(
        path_,
        [&](Platform::FileOutput& output) {
            output.write(bytes);
            Platform::checkCancellation();  // before the data is flushed to disk
        },
        options);
}

}  // namespace SlideCore
