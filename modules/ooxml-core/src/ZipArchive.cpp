#include <OOXMLCore/ZipArchive.hpp>

#include "ByteReading.hpp"
#include <Platform/DeflateBounds.hpp>
#include <Platform/Hashing.hpp>
#include <Platform/UTF8.hpp>

#include <OOXMLCore/CRC32.hpp>
#include <OOXMLCore/OOXMLError.hpp>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>
#include <stdexcept>

#include <zlib.h>

namespace OOXMLCore {

using namespace detail;

namespace {

constexpr std::int64_t endRecordLength = 22;
constexpr std::int64_t largestComment = 65535;
constexpr std::int64_t centralHeaderLength = 46;
constexpr std::int64_t localHeaderLength = 30;
constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;

OOXMLError corrupted(std::string detail) {
    return OOXMLError::corruptedContainer(std::move(detail));
}

// ZIP64 fields are unsigned 64-bit; values that do not fit a signed offset are hostile.
std::int64_t checkedZip64(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw corrupted("ZIP64 value out of range");
    return static_cast<std::int64_t>(value);
}

struct CentralValues {
    std::uint64_t uncompressedSize;
    std::uint64_t compressedSize;
    std::uint64_t localHeaderOffset;
};

// Replaces the 32-bit fields that hold 0xFFFFFFFF with the 8-byte values of the ZIP64 block.
void applyZip64Extra(std::span<const std::uint8_t> bytes, std::int64_t start, std::int64_t length,
                     CentralValues& values) {
    static const char* const detail = "ZIP64 extra field missing or incomplete";
    const std::int64_t end = start + length;
    std::int64_t block = start;
    for (;;) {
        if (end - block < 4) throw corrupted(detail);
        const std::uint16_t id = LittleEndian::u16(bytes, block);
        const std::int64_t size = LittleEndian::u16(bytes, block + 2);
        if (end - block - 4 < size) throw corrupted(detail);
        if (id == 0x0001) break;
        block += 4 + size;
    }
    std::int64_t field = block + 4;
    const std::int64_t blockEnd = field + LittleEndian::u16(bytes, block + 2);
    for (std::uint64_t* value : {&values.uncompressedSize, &values.compressedSize, &values.localHeaderOffset}) {
        if (*value != zip64Marker) continue;
        if (blockEnd - field < 8) throw corrupted(detail);
        *value = LittleEndian::u64(bytes, field);
        field += 8;
    }
    if (values.uncompressedSize == zip64Marker || values.compressedSize == zip64Marker ||
        values.localHeaderOffset == zip64Marker)
        throw corrupted(detail);
}

// One raw-DEFLATE stream per thread, reset between entries: its 7 KB of state and 32 KB window
// are allocated once per thread, not once per part.
class ThreadInflater {
public:
    ThreadInflater() {
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~ThreadInflater() { inflateEnd(&stream_); }
    ThreadInflater(const ThreadInflater&) = delete;
    ThreadInflater& operator=(const ThreadInflater&) = delete;

    // inflateReset keeps the buffer counts of the last entry: a stream cut short leaves input
    // behind, and a count left over would make the next entry read past its own bytes.
    z_stream& fresh() {
        if (inflateReset(&stream_) != Z_OK) throw std::bad_alloc();
        stream_.next_in = nullptr;
        stream_.avail_in = 0;
        stream_.next_out = nullptr;
        stream_.avail_out = 0;
        return stream_;
    }

private:
    z_stream stream_{};
};

// The stored data of an entry, given to the inflater a piece at a time: straight from memory,
// or read from the file into a buffer that each thread keeps.
class CompressedInput {
public:
    explicit CompressedInput(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), left_(static_cast<std::int64_t>(bytes.size())) {}
    CompressedInput(const PackageSource& source, std::int64_t offset, std::int64_t length)
        : source_(&source), offset_(offset), left_(length) {}

    bool exhausted() const { return left_ == 0; }

    std::span<const std::uint8_t> next() {
        std::span<const std::uint8_t> piece;
        if (!source_) {
            const auto length = std::min<std::int64_t>(left_, UINT_MAX);
            piece = bytes_.subspan(static_cast<std::size_t>(offset_), static_cast<std::size_t>(length));
        } else {
            thread_local ZipArchive::Bytes buffer(std::size_t{128} * 1024);
            const auto length = std::min<std::int64_t>(left_, static_cast<std::int64_t>(buffer.size()));
            const auto target = std::span(buffer).first(static_cast<std::size_t>(length));
            source_->read(offset_, target);
            piece = target;
        }
        offset_ += static_cast<std::int64_t>(piece.size());
        left_ -= static_cast<std::int64_t>(piece.size());
        return piece;
    }

private:
    std::span<const std::uint8_t> bytes_;
    const PackageSource* source_ = nullptr;
    std::int64_t offset_ = 0;
    std::int64_t left_;
};

// Raw DEFLATE into a buffer of exactly `expected` bytes; a longer stream is cut there.
// Returns the bytes written, 0 when the stream is damaged.
std::int64_t inflateInto(CompressedInput& input, ZipArchive::Bytes& out) {
    thread_local ThreadInflater inflater;
    z_stream& stream = inflater.fresh();

    std::int64_t outputLeft = static_cast<std::int64_t>(out.size());
    stream.next_out = out.data();
    bool failed = false;
    for (;;) {
        if (stream.avail_in == 0 && !input.exhausted()) {
            const auto piece = input.next();
            stream.next_in = const_cast<Bytef*>(piece.data());
            stream.avail_in = static_cast<uInt>(piece.size());
        }
        if (stream.avail_out == 0 && outputLeft > 0) {
            const auto chunk = static_cast<uInt>(std::min<std::int64_t>(outputLeft, UINT_MAX));
            stream.avail_out = chunk;
            outputLeft -= chunk;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        const bool outputFull = stream.avail_out == 0 && outputLeft == 0;
        const bool inputDone = stream.avail_in == 0 && input.exhausted();
        if (status == Z_STREAM_END) break;
        if (status == Z_OK || status == Z_BUF_ERROR) {
            if (outputFull || (status == Z_BUF_ERROR && inputDone)) break;
            continue;
        }
        failed = true;
        break;
    }
    const auto written = static_cast<std::int64_t>(out.size()) - outputLeft - stream.avail_out;
    return failed ? 0 : written;
}

// The bytes [offset, offset + length) of the source: a view of its memory, or read into `scratch`.
std::span<const std::uint8_t> viewOf(const PackageSource& source, std::int64_t offset, std::int64_t length,
                                     ZipArchive::Bytes& scratch) {
    if (const auto* memory = source.memory())
        return std::span(*memory).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    scratch = source.read(offset, length);
    return scratch;
}

}  // namespace

ZipArchive::ZipArchive(std::shared_ptr<const PackageSource> source)
    : source_(source ? std::move(source) : std::make_shared<const PackageSource>(nullptr)) {
    try {
        index();
    } catch (const std::bad_alloc&) {
        throw corrupted("not enough memory to index the package");
    }
}

ZipArchive::ZipArchive(std::shared_ptr<const Bytes> data)
    : ZipArchive(std::make_shared<const PackageSource>(std::move(data))) {}

ZipArchive::ZipArchive(Bytes data) : ZipArchive(std::make_shared<const Bytes>(std::move(data))) {}

std::span<const std::uint8_t> ZipArchive::centralRecord(const Entry& entry) const {
    return directory_.subspan(static_cast<std::size_t>(entry.centralRecordOffset - directoryStart_),
                              static_cast<std::size_t>(entry.centralRecordLength));
}

void ZipArchive::index() {
    const PackageSource& source = *source_;
    const std::int64_t count = source.size();
    if (count < endRecordLength) throw corrupted("file too small");

    // The end record nearest the end of the file, allowing for the largest comment.
    const std::int64_t lowest = std::max<std::int64_t>(count - endRecordLength - largestComment, 0);
    Bytes tailScratch;
    const auto tail = viewOf(source, lowest, count - lowest, tailScratch);
    std::int64_t end = -1;
    for (std::int64_t p = count - endRecordLength; p >= lowest; --p) {
        if (LittleEndian::u32(tail, p - lowest) == endRecordSignature) {
            end = p;
            break;
        }
    }
    if (end < 0) throw corrupted("end of central directory not found");
    const auto endRecord = tail.subspan(static_cast<std::size_t>(end - lowest));

    const std::int64_t commentLength = LittleEndian::u16(endRecord, 20);
    if (commentLength != 0 && end + endRecordLength + commentLength <= count)
        comment_.assign(endRecord.begin() + endRecordLength, endRecord.begin() + endRecordLength + commentLength);

    std::uint64_t entryCount = LittleEndian::u16(endRecord, 10);
    std::int64_t directorySize = LittleEndian::u32(endRecord, 12);
    std::int64_t directoryOffset = LittleEndian::u32(endRecord, 16);
    if (entryCount == 0xFFFF || directorySize == zip64Marker || directoryOffset == zip64Marker) {
        usesZip64_ = true;
        const std::int64_t locator = end - 20;
        Bytes scratch;
        if (locator < 0 || LittleEndian::u32(viewOf(source, locator, 20, scratch), 0) != zip64LocatorSignature)
            throw corrupted("ZIP64 locator not found");
        const std::uint64_t record = LittleEndian::u64(viewOf(source, locator, 20, scratch), 8);
        if (record > static_cast<std::uint64_t>(count) || !spanFits(static_cast<std::int64_t>(record), 56, count))
            throw corrupted("ZIP64 end of central directory not found");
        const auto zip64End = viewOf(source, static_cast<std::int64_t>(record), 56, scratch);
        if (LittleEndian::u32(zip64End, 0) != zip64EndRecordSignature)
            throw corrupted("ZIP64 end of central directory not found");
        entryCount = static_cast<std::uint64_t>(checkedZip64(LittleEndian::u64(zip64End, 32)));
        directorySize = checkedZip64(LittleEndian::u64(zip64End, 40));
        directoryOffset = checkedZip64(LittleEndian::u64(zip64End, 48));
    }
    if (!spanFits(directoryOffset, directorySize, count)) throw corrupted("central directory out of bounds");
    if (entryCount == 0) return;

    // Records are read up to the end of the file, as far as the count asks, whatever size the
    // directory claims; in a sound package only the end record and the comment follow it.
    directoryStart_ = directoryOffset;
    if (const auto* memory = source.memory()) {
        directory_ = std::span(*memory).subspan(static_cast<std::size_t>(directoryOffset));
    } else {
        directoryCopy_ = std::make_shared<const Bytes>(source.read(directoryOffset, count - directoryOffset));
        directory_ = *directoryCopy_;
    }
    const auto at = [this](std::int64_t offset) { return offset - directoryStart_; };

    // The count comes from the file; no more records than the bytes could hold.
    const auto room = static_cast<std::uint64_t>((count - directoryOffset) / centralHeaderLength + 1);
    entryOrder_.reserve(static_cast<std::size_t>(std::min(entryCount, room)));

    std::int64_t record = directoryOffset;
    for (std::uint64_t i = 0; i < entryCount; ++i) {
        if (!spanFits(record, centralHeaderLength, count) ||
            LittleEndian::u32(directory_, at(record)) != centralHeaderSignature)
            throw corrupted("bad central directory entry");
        const std::int64_t nameLength = LittleEndian::u16(directory_, at(record) + 28);
        const std::int64_t extraLength = LittleEndian::u16(directory_, at(record) + 30);
        const std::int64_t commentBytes = LittleEndian::u16(directory_, at(record) + 32);
        const std::int64_t recordLength = centralHeaderLength + nameLength + extraLength + commentBytes;
        if (!spanFits(record, recordLength, count))
            throw corrupted("central directory entry runs past the end of the file");

        CentralValues values{LittleEndian::u32(directory_, at(record) + 24),
                             LittleEndian::u32(directory_, at(record) + 20),
                             LittleEndian::u32(directory_, at(record) + 42)};
        if (values.uncompressedSize == zip64Marker || values.compressedSize == zip64Marker ||
            values.localHeaderOffset == zip64Marker) {
            usesZip64_ = true;
            applyZip64Extra(directory_, at(record) + centralHeaderLength + nameLength, extraLength, values);
        }

        Entry entry;
        entry.uncompressedSize = checkedZip64(values.uncompressedSize);
        entry.compressedSize = checkedZip64(values.compressedSize);
        entry.localHeaderOffset = checkedZip64(values.localHeaderOffset);
        if (!spanFits(entry.localHeaderOffset, localHeaderLength, count))
            throw corrupted("local header offset past the end of the file");

        Platform::UTF8::appendReplacingInvalid(
            entry.name, {reinterpret_cast<const char*>(directory_.data()) + at(record) + centralHeaderLength,
                         static_cast<std::size_t>(nameLength)});
        entry.flag = LittleEndian::u16(directory_, at(record) + 8);
        entry.method = LittleEndian::u16(directory_, at(record) + 10);
        entry.crc32 = LittleEndian::u32(directory_, at(record) + 16);
        entry.centralRecordOffset = record;
        entry.centralRecordLength = recordLength;
        entryOrder_.push_back(entry.name);
        std::string key = entry.name;
        entries_.insert_or_assign(std::move(key), std::move(entry));
        record += recordLength;
    }
    if (!source.memory()) {
        std::vector<std::int64_t> boundaries{directoryOffset};
        for (const auto& [name, entry] : entries_) boundaries.push_back(entry.localHeaderOffset);
        std::sort(boundaries.begin(), boundaries.end());
        boundaries_ = std::make_shared<const std::vector<std::int64_t>>(std::move(boundaries));
    }
}

ZipArchive::StoredData ZipArchive::storedData(const Entry& entry, Bytes& scratch, bool checksummed) const {
    // Encrypted data cannot be read, and ZipWriter refuses to write the flag back: reader and
    // writer agree on it rather than reading data that only claims to be plain.
    if ((entry.flag & encryptedFlag) != 0) throw corrupted("encrypted entry " + entry.name);
    const std::int64_t count = source_->size();
    const std::int64_t header = entry.localHeaderOffset;
    if (!spanFits(header, localHeaderLength, count)) throw corrupted("bad local header for " + entry.name);

    // From a file, the local header and the data are read in one piece, guessing that the header's
    // name and extra field are as long as the central record's (as they nearly always are).
    std::span<const std::uint8_t> local;
    if (const auto* memory = source_->memory()) {
        local = std::span(*memory).subspan(static_cast<std::size_t>(header));
    } else {
        const auto record = centralRecord(entry);
        const std::int64_t guess = localHeaderLength + LittleEndian::u16(record, 28) + LittleEndian::u16(record, 30) +
                                   std::min(entry.compressedSize, oneReadLimit);
        const std::int64_t length = std::min({guess, count - header, oneReadLimit});
        local = readLocal(header, std::max(length, localHeaderLength), scratch, checksummed);
    }
    if (LittleEndian::u32(local, 0) != localHeaderSignature) throw corrupted("bad local header for " + entry.name);
    const std::int64_t dataStart =
        header + localHeaderLength + LittleEndian::u16(local, 26) + LittleEndian::u16(local, 28);
    if (!spanFits(dataStart, entry.compressedSize, count)) throw corrupted("truncated data for " + entry.name);
    const std::int64_t within = dataStart - header;
    if (within + entry.compressedSize > static_cast<std::int64_t>(local.size())) return {dataStart, std::nullopt};
    return {dataStart, local.subspan(static_cast<std::size_t>(within), static_cast<std::size_t>(entry.compressedSize))};
}

// Small entries lie next to each other in a package (a slide beside its relationships, one slide
// after another), and reads walk them in that order: a thread reads a window of whole entries at
// once and serves the reads that follow from it. Bytes served from the window were read from the
// file earlier; those no CRC covers are served only while the file keeps its identity.
std::span<const std::uint8_t> ZipArchive::readLocal(std::int64_t start, std::int64_t length, Bytes& scratch,
                                                    bool checksummed) const {
    const auto readInto = [&](std::span<std::uint8_t> target) {
        if (checksummed)
            source_->readChecksummed(start, target);
        else
            source_->read(start, target);
    };
    if (length > windowBytes || !boundaries_) {
        scratch.resize(static_cast<std::size_t>(length));
        readInto(scratch);
        return scratch;
    }
    struct Window {
        std::uint64_t source = 0;
        std::int64_t start = 0;
        Bytes bytes;
    };
    thread_local Window window;
    const std::int64_t end = start + length;
    if (window.source == source_->id() && start >= window.start &&
        end <= window.start + static_cast<std::int64_t>(window.bytes.size())) {
        if (!checksummed && !source_->isUnchanged()) throw PackageSource::changedError();
        return std::span(window.bytes)
            .subspan(static_cast<std::size_t>(start - window.start), static_cast<std::size_t>(length));
    }
    // Up to the last boundary within reach, so the window holds whole entries.
    std::int64_t windowEnd = end;
    const auto& boundaries = *boundaries_;
    const auto reach = std::upper_bound(boundaries.begin(), boundaries.end(), start + windowBytes);
    if (reach != boundaries.begin()) windowEnd = std::max(windowEnd, *std::prev(reach));
    windowEnd = std::min(windowEnd, source_->size());
    window.source = 0;
    window.bytes.resize(static_cast<std::size_t>(windowEnd - start));
    readInto(window.bytes);
    window.source = source_->id();
    window.start = start;
    return std::span(window.bytes).first(static_cast<std::size_t>(length));
}

ZipArchive::Bytes ZipArchive::read(const std::string& name, std::int64_t maxBytes) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) throw OOXMLError::missingEntry(name);
    try {
        return readEntry(found->second, maxBytes);
    } catch (const OOXMLError&) {
        // The entry's CRC covers what was read, so its identity is asked of the file only now:
        // damage that appeared after the file was opened is a change, not a damaged package.
        if (!source_->isUnchanged()) throw PackageSource::changedError();
        throw;
    }
}

ZipArchive::Bytes ZipArchive::readEntry(const Entry& entry, std::int64_t maxBytes) const {
    const std::string& name = entry.name;
    const std::int64_t compressedSize = entry.compressedSize;
    Bytes scratch;
    const StoredData stored = storedData(entry, scratch, true);

    Bytes result;
    try {
        if (entry.method == 0) {
            if (compressedSize > maxBytes) throw corrupted("entry too large for " + name);
            if (stored.bytes)
                result.assign(stored.bytes->begin(), stored.bytes->end());
            else
                result = source_->read(stored.offset, compressedSize);
        } else if (entry.method == 8) {
            const std::int64_t expected = entry.uncompressedSize;
            if (expected < 0) throw corrupted("negative uncompressed size for " + name);
            if (expected > maxBytes) throw corrupted("entry too large for " + name);
            if (!Platform::deflateCanReach(compressedSize, expected))
                throw corrupted("declared size beyond its compressed data for " + name);
            if (expected > 0) {
                result.resize(static_cast<std::size_t>(expected));
                CompressedInput input = stored.bytes ? CompressedInput(*stored.bytes)
                                                     : CompressedInput(*source_, stored.offset, compressedSize);
                const std::int64_t written = inflateInto(input, result);
                if (written != expected)
                    throw corrupted("inflate produced " + std::to_string(written) + " of " + std::to_string(expected) +
                                    " bytes for " + name);
            }
        } else {
            throw corrupted("unsupported compression method " + std::to_string(entry.method) + " for " + name);
        }
    } catch (const std::bad_alloc&) {
        throw corrupted("not enough memory for " + name);
    } catch (const std::length_error&) {
        throw corrupted("not enough memory for " + name);
    }

    if (CRC32::checksum(result) != entry.crc32) throw OOXMLError::crcMismatch(name);
    return result;
}

ZipArchive::Bytes ZipArchive::readPrefix(const std::string& name, std::int64_t length) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) throw OOXMLError::missingEntry(name);
    const Entry& entry = found->second;
    Bytes scratch;
    // No CRC covers a prefix: the file's identity is asked for.
    const StoredData stored = storedData(entry, scratch, false);
    if (entry.method == 0) {
        const auto size = std::clamp<std::int64_t>(length, 0, entry.compressedSize);
        if (stored.bytes) return Bytes(stored.bytes->begin(), stored.bytes->begin() + size);
        return source_->read(stored.offset, size);
    }
    if (entry.method != 8)
        throw corrupted("unsupported compression method " + std::to_string(entry.method) + " for " + name);
    if (entry.uncompressedSize < 0) throw corrupted("negative uncompressed size for " + name);
    const std::int64_t expected = std::clamp<std::int64_t>(length, 0, entry.uncompressedSize);
    Bytes result(static_cast<std::size_t>(expected));
    CompressedInput input =
        stored.bytes ? CompressedInput(*stored.bytes) : CompressedInput(*source_, stored.offset, entry.compressedSize);
    if (expected > 0 && inflateInto(input, result) != expected) throw corrupted("inflate failed for " + name);
    return result;
}

}  // namespace OOXMLCore

std::size_t std::hash<OOXMLCore::ZipArchive::Entry>::operator()(
    const OOXMLCore::ZipArchive::Entry& entry) const noexcept {
    std::size_t seed = std::hash<std::string>{}(entry.name);
    auto mix = [&seed](std::uint64_t value) { Platform::hashCombine(seed, value); };
    mix(entry.method);
    mix(entry.crc32);
    mix(static_cast<std::uint64_t>(entry.compressedSize));
    mix(static_cast<std::uint64_t>(entry.uncompressedSize));
    mix(static_cast<std::uint64_t>(entry.localHeaderOffset));
    mix(entry.flag);
    mix(static_cast<std::uint64_t>(entry.centralRecordOffset));
    mix(static_cast<std::uint64_t>(entry.centralRecordLength));
    return seed;
}
