/*
 * Reads a font file piece by piece through one descriptor and hands out its tables as HarfBuzz
 * blobs. A lookup finds the face's directory, keeps its records by face index, and turns a record
 * into a range of bytes whose blob is kept by offset and length. Reads of up to one block pass
 * through the recent blocks, longer ones go straight to the file. mutex_ guards the kept
 * directories and blobs, the blocks have a mutex of their own, and where both are needed mutex_ is
 * taken first.
 */
#include "FontFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <Platform/BigEndian.hpp>

namespace Orvessa::PresentationRendering {

namespace {

constexpr hb_tag_t collectionTag = HB_TAG('t', 't', 'c', 'f');
// A face's directory header and the fixed start of a collection header are both this long, so
// directoryOffset uses it for either.
constexpr std::size_t directoryHeaderBytes = 12;
constexpr std::size_t tableRecordBytes = 16;

}  // namespace

FontFile::FontFile(const std::string& path) {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // The size taken here bounds each later read, so only a regular file will do. The destructor
    // does not run when a constructor throws, hence the close by hand.
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor_ >= 0) ::close(descriptor_);
        throw std::runtime_error("the file cannot be read");
    }
    size_ = static_cast<std::size_t>(status.st_size);
}

FontFile::~FontFile() {
    // This drops only the map's own references. A blob a caller still holds stays valid, since it
    // owns its copy of the bytes.
    for (auto& [range, blob] : tables_) hb_blob_destroy(blob);
    ::close(descriptor_);
}

std::size_t FontFile::read(std::size_t offset, std::uint8_t* buffer, std::size_t length) const {
    // A read of more than a block is a table or most of one: read once, kept by its caller.
    if (length > RecentBlocks::blockBytes) return readFromFile(offset, buffer, length);
    // Held through the copying too, as the pointer from block() is good only until another call
    // replaces that block.
    std::lock_guard lock(recent_.mutex);
    std::size_t done = 0;
    // Each pass copies what one block can give: 10 bytes from offset 4090 come as 6 from block 0
    // and 4 from block 1.
    while (done < length && offset + done < size_) {
        const std::size_t at = offset + done;
        const RecentBlocks::Block* found = block(at / RecentBlocks::blockBytes);
        const std::size_t within = at % RecentBlocks::blockBytes;
        if (found == nullptr || within >= found->length) break;
        const std::size_t count = std::min(length - done, found->length - within);
        std::copy_n(found->bytes.data() + within, count, buffer + done);
        done += count;
    }
    return done;
}

const FontFile::RecentBlocks::Block* FontFile::block(std::size_t index) const {
    std::vector<RecentBlocks::Block>& blocks = recent_.blocks;
    auto found = std::ranges::find(blocks, index, &RecentBlocks::Block::index);
    if (found == blocks.end()) {
        // Read into a local first, so that a failed read neither evicts a good block nor is
        // remembered, and the next call tries again.
        RecentBlocks::Block read;
        read.index = index;
        read.length = readFromFile(index * RecentBlocks::blockBytes, read.bytes.data(), RecentBlocks::blockBytes);
        if (read.length == 0) return nullptr;
        if (blocks.size() < RecentBlocks::count) {
            blocks.reserve(RecentBlocks::count);
            found = blocks.insert(blocks.end(), read);
        } else {
            found = std::ranges::min_element(blocks, {}, &RecentBlocks::Block::lastUse);
            *found = read;
        }
    }
    found->lastUse = ++recent_.uses;
    return &*found;
}

std::size_t FontFile::readFromFile(std::size_t offset, std::uint8_t* buffer, std::size_t length) const {
    std::size_t done = 0;
    while (done < length && offset + done < size_) {
        // pread leaves the descriptor's position alone, so calls from several threads need no lock
        // here. It may return less than asked, hence the loop.
        const ssize_t count = ::pread(descriptor_, buffer + done, length - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) continue;
        // An error or an early end of file shows to the caller as a short count.
        if (count <= 0) break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// Where the face's table directory starts, as HarfBuzz finds it in a whole-file
// blob: a collection's member by its index, else the one face; absent when the
// header lies outside the file.
std::optional<std::size_t> FontFile::directoryOffset(unsigned index) const {
    std::vector<std::uint8_t> header(directoryHeaderBytes);
    if (read(0, header.data(), header.size()) != header.size()) return std::nullopt;
    if (Platform::BigEndian::u32(header, 0) != collectionTag) return 0;
    const std::uint16_t major = Platform::BigEndian::u16(header, 4);
    if (major != 1 && major != 2) return std::nullopt;
    if (index >= Platform::BigEndian::u32(header, 8)) return std::nullopt;
    std::vector<std::uint8_t> offset(4);
    // The members' offsets follow the header, 4 bytes each: index 2 is read at 12 + 8 = 20.
    if (read(directoryHeaderBytes + 4 * static_cast<std::size_t>(index), offset.data(), 4) != 4) return std::nullopt;
    return Platform::BigEndian::u32(offset, 0);
}

// The directory's header and records as stored; absent when they lie outside the file.
std::optional<FontFile::DirectoryBytes> FontFile::directoryBytes(unsigned index) const {
    const std::optional<std::size_t> faceAt = directoryOffset(index);
    if (!faceAt) return std::nullopt;
    DirectoryBytes directory{*faceAt, std::vector<std::uint8_t>(directoryHeaderBytes)};
    if (read(*faceAt, directory.bytes.data(), directoryHeaderBytes) != directoryHeaderBytes) return std::nullopt;
    const std::size_t count = Platform::BigEndian::u16(directory.bytes, 4);
    directory.bytes.resize(directoryHeaderBytes + count * tableRecordBytes);
    const std::size_t recordBytes = count * tableRecordBytes;
    if (read(*faceAt + directoryHeaderBytes, directory.bytes.data() + directoryHeaderBytes, recordBytes) != recordBytes)
        return std::nullopt;
    return directory;
}

std::vector<FontFile::TableRecord> FontFile::readDirectory(unsigned index) const {
    const std::optional<DirectoryBytes> directory = directoryBytes(index);
    if (!directory) return {};
    const std::size_t count = Platform::BigEndian::u16(directory->bytes, 4);
    std::vector<TableRecord> tables(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = directoryHeaderBytes + i * tableRecordBytes;
        // Skips the checksum at byte 4 of the record. Offsets count from the start of the file, in
        // a collection as well.
        tables[i] = {Platform::BigEndian::u32(directory->bytes, at), Platform::BigEndian::u32(directory->bytes, at + 8),
                     Platform::BigEndian::u32(directory->bytes, at + 12)};
    }
    return tables;
}

std::optional<FontFile::DirectoryBytes> FontFile::directoryWithout(unsigned index,
                                                                   std::initializer_list<hb_tag_t> leftOut) const {
    std::optional<DirectoryBytes> directory = directoryBytes(index);
    if (!directory) return std::nullopt;
    std::vector<std::uint8_t>& bytes = directory->bytes;
    const std::size_t count = Platform::BigEndian::u16(bytes, 4);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = directoryHeaderBytes + i * tableRecordBytes;
        if (std::ranges::find(leftOut, Platform::BigEndian::u32(bytes, at)) != leftOut.end()) continue;
        // Kept records move down over the ones left out: A, B, C without B becomes A, C and an
        // unused C, with a count of 2. kept never exceeds i, so no record is overwritten before it
        // is read.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), tableRecordBytes,
                    bytes.begin() + static_cast<std::ptrdiff_t>(directoryHeaderBytes + kept * tableRecordBytes));
        ++kept;
    }
    // The records left over stay where they were, past the shorter count, where no reader looks.
    Platform::BigEndian::put16(bytes, 4, static_cast<std::uint16_t>(kept));
    return directory;
}

const std::vector<FontFile::TableRecord>& FontFile::directory(unsigned index) {
    auto found = directories_.find(index);
    // An unreadable directory is kept as an empty list and not read again. References to map
    // entries survive later insertions.
    if (found == directories_.end()) found = directories_.emplace(index, readDirectory(index)).first;
    return found->second;
}

std::optional<FontFile::TableRecord> FontFile::record(unsigned index, hb_tag_t tag) {
    const std::vector<TableRecord>& tables = directory(index);
    auto found = std::ranges::find(tables, tag, &TableRecord::tag);
    if (found == tables.end()) return std::nullopt;
    return *found;
}

bool FontFile::hasTable(unsigned index, hb_tag_t tag) {
    std::lock_guard lock(mutex_);
    return record(index, tag).has_value();
}

// A table reaching past the end of the file is cut at the end, as in a blob of the whole file.
std::optional<FontFile::TableRange> FontFile::range(unsigned index, hb_tag_t tag) {
    const std::optional<TableRecord> found = record(index, tag);
    // Checked before the subtraction, which would otherwise wrap. In a file of 1000 bytes, a table
    // of 200 at offset 900 gives a length of 100.
    if (!found || found->offset >= size_) return std::nullopt;
    return TableRange{found->offset, std::min<std::size_t>(found->length, size_ - found->offset)};
}

std::optional<FontFile::TableRange> FontFile::tableRange(unsigned index, hb_tag_t tag) {
    std::lock_guard lock(mutex_);
    return range(index, tag);
}

hb_blob_t* FontFile::table(unsigned index, hb_tag_t tag) {
    std::lock_guard lock(mutex_);
    // Calls range() and not tableRange(), which would lock the same mutex again.
    const std::optional<TableRange> found = range(index, tag);
    if (!found) return hb_blob_get_empty();
    const std::size_t length = found->length;
    // A new entry starts null. If the allocation fails it stays null, and a later call tries
    // again.
    hb_blob_t*& blob = tables_[{static_cast<std::uint32_t>(found->offset), static_cast<std::uint32_t>(length)}];
    if (!blob) {
        // malloc(0) may return null, which for an empty table would look like a failure.
        auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(length, 1)));
        if (!bytes) return hb_blob_get_empty();
        const std::size_t got = read(found->offset, bytes, length);
        blob = hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(got), HB_MEMORY_MODE_READONLY,
                              bytes, std::free);
    }
    // The caller must destroy this reference; the map keeps its own until the FontFile goes.
    return hb_blob_reference(blob);
}

}  // namespace Orvessa::PresentationRendering
