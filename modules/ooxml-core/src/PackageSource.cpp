#include <OOXMLCore/PackageSource.hpp>

#include "ByteReading.hpp"

#include <OOXMLCore/OOXMLError.hpp>

#include <algorithm>
#include <atomic>

namespace OOXMLCore {

namespace {

// Large enough that a copy costs few system calls, small enough to stay out of the peak.
constexpr std::int64_t copyChunk = std::int64_t{1} << 20;

std::uint64_t nextID() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

PackageSource::PackageSource(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)), id_(nextID()) {}

PackageSource::PackageSource(Platform::UnchangedFile file) : bytes_(std::move(file)), id_(nextID()) {}

void PackageSource::read(std::int64_t offset, std::span<std::uint8_t> out) const {
    readChecksummed(offset, out);
    if (!isUnchanged()) throw changedError();
}

void PackageSource::readChecksummed(std::int64_t offset, std::span<std::uint8_t> out) const {
    const auto length = static_cast<std::int64_t>(out.size());
    if (!detail::spanFits(offset, length, size()))
        throw OOXMLError::corruptedContainer("read past the end of the file");
    switch (bytes_.readAt(offset, out)) {
        case Platform::ByteSource::Read::complete:
            return;
        case Platform::ByteSource::Read::cutShort:
            throw changedError();
        case Platform::ByteSource::Read::failed:
            throw OOXMLError::corruptedContainer("the system could not read the file");
    }
}

OOXMLError PackageSource::changedError() {
    return OOXMLError::corruptedContainer("the file changed after it was opened");
}

PackageSource::Bytes PackageSource::read(std::int64_t offset, std::int64_t length) const {
    if (!detail::spanFits(offset, length, size()))
        throw OOXMLError::corruptedContainer("read past the end of the file");
    Bytes bytes(static_cast<std::size_t>(length));
    read(offset, bytes);
    return bytes;
}

void PackageSource::copyTo(ByteSink& sink, std::int64_t offset, std::int64_t length) const {
    if (!detail::spanFits(offset, length, size()))
        throw OOXMLError::corruptedContainer("read past the end of the file");
    const std::int64_t copied = std::clamp<std::int64_t>(sink.copyStored(offset, length), 0, length);
    offset += copied;
    length -= copied;
    if (const Bytes* held = memory()) {
        sink.write(std::span(*held).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
        return;
    }
    Bytes chunk;
    while (length > 0) {
        chunk.resize(static_cast<std::size_t>(std::min(length, copyChunk)));
        read(offset, chunk);
        sink.write(chunk);
        offset += static_cast<std::int64_t>(chunk.size());
        length -= static_cast<std::int64_t>(chunk.size());
    }
}

}  // namespace OOXMLCore
