/*
 * Serves reads at an offset from either a shared buffer or an unchanged file, with a null buffer
 * treated as an empty one.
 */
#include <Platform/ByteSource.hpp>

#include <algorithm>
#include <system_error>

namespace Platform {

ByteSource::ByteSource(std::shared_ptr<const Bytes> bytes)
    : memory_(bytes ? std::move(bytes) : std::make_shared<const Bytes>()),
      size_(static_cast<std::int64_t>(memory_->size())) {}

ByteSource::ByteSource(UnchangedFile file) : file_(std::move(file)), size_(file_->identity().size) {}

ByteSource::Read ByteSource::readAt(std::int64_t offset, std::span<std::uint8_t> out) const {
    if (memory_) {
        // Nothing is checked against the size here, so the caller must keep offset and length
        // within the buffer.
        std::copy_n(memory_->begin() + offset, out.size(), out.begin());
        return Read::complete;
    }
    try {
        return file_->readAt(offset, out) ? Read::complete : Read::cutShort;
    } catch (const std::system_error&) {
        // The system's own wording stays out of what users read.
        return Read::failed;
    }
}

}  // namespace Platform
