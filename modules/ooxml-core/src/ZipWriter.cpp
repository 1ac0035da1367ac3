#include <OOXMLCore/ZipWriter.hpp>

#include "ByteReading.hpp"

#include <OOXMLCore/CRC32.hpp>
#include <OOXMLCore/OOXMLError.hpp>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

#include <zlib.h>

namespace OOXMLCore {

using namespace detail;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t largestClassicValue = 0xFFFFFFFE;
constexpr std::size_t mostEntries = 65534;
// A fixed level keeps rewritten packages reproducible.
constexpr int compressionLevel = 6;

// Raw DEFLATE into a buffer of n + n/16 + 64 bytes; empty when it fails or does not fit.
Bytes deflateRaw(const Bytes& input) {
    if (input.empty() || input.size() > UINT_MAX) return {};
    Bytes out(input.size() + input.size() / 16 + 64);
    if (out.size() > UINT_MAX) return {};
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const auto written = static_cast<std::size_t>(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    out.resize(written);
    return out;
}

// The bytes of an untouched entry: local header, name, extra field, data and any data descriptor.
std::int64_t localSpanLength(const PackageSource& source, const ZipArchive::Entry& entry) {
    const std::int64_t count = source.size();
    const std::int64_t header = entry.localHeaderOffset;
    if (!spanFits(header, 30, count)) throw OOXMLError::corruptedContainer("bad local header for " + entry.name);
    const Bytes local = source.read(header, 30);
    if (LittleEndian::u32(local, 0) != localHeaderSignature)
        throw OOXMLError::corruptedContainer("bad local header for " + entry.name);
    const std::int64_t dataStart = header + 30 + LittleEndian::u16(local, 26) + LittleEndian::u16(local, 28);
    if (!spanFits(dataStart, entry.compressedSize, count))
        throw OOXMLError::corruptedContainer("truncated data for " + entry.name);
    const std::int64_t dataEnd = dataStart + entry.compressedSize;
    if ((entry.flag & 0x0008) == 0) return dataEnd - header;

    const bool hasDescriptorSignature =
        spanFits(dataEnd, 4, count) && LittleEndian::u32(source.read(dataEnd, 4), 0) == dataDescriptorSignature;
    const std::int64_t descriptor = hasDescriptorSignature ? 16 : 12;
    if (!spanFits(dataEnd, descriptor, count))
        throw OOXMLError::corruptedContainer("truncated data descriptor for " + entry.name);
    return dataEnd + descriptor - header;
}

struct EncodedEntry {
    Bytes localHeader;  // header, then name
    Bytes payload;
    Bytes centralRecord;  // record, then name
};

// `record` is the entry's central record as stored.
EncodedEntry encodeReplacement(std::span<const std::uint8_t> record, const ZipArchive::Entry& entry,
                               const Bytes& content) {
    const std::uint16_t nameLength = LittleEndian::u16(record, 28);
    const auto nameStart = record.begin() + 46;

    Bytes compressed = deflateRaw(content);
    const bool deflated = !compressed.empty() && compressed.size() < content.size();
    EncodedEntry encoded;
    encoded.payload = deflated ? std::move(compressed) : content;
    if (encoded.payload.size() > static_cast<std::size_t>(largestClassicValue) ||
        content.size() > static_cast<std::size_t>(largestClassicValue))
        throw OOXMLError::unsupportedForWriting("entry larger than 4 GB: " + entry.name);

    const std::uint16_t flag = entry.flag & ~std::uint16_t{0x0008};
    const std::uint16_t method = deflated ? 8 : 0;
    const std::uint32_t crc = CRC32::checksum(content);
    const auto payloadSize = static_cast<std::uint32_t>(encoded.payload.size());
    const auto contentSize = static_cast<std::uint32_t>(content.size());

    // The fields the local header and the central record share, in the same
    // order: version needed to extract through extra field length.
    const auto appendSharedFields = [&](Bytes& out) {
        LittleEndian::append16(out, 20);
        LittleEndian::append16(out, flag);
        LittleEndian::append16(out, method);
        LittleEndian::append16(out, LittleEndian::u16(record, 12));  // time and date, as they were
        LittleEndian::append16(out, LittleEndian::u16(record, 14));
        LittleEndian::append32(out, crc);
        LittleEndian::append32(out, payloadSize);
        LittleEndian::append32(out, contentSize);
        LittleEndian::append16(out, nameLength);
        LittleEndian::append16(out, 0);  // extra field length
    };

    Bytes& local = encoded.localHeader;
    LittleEndian::append32(local, localHeaderSignature);
    appendSharedFields(local);
    local.insert(local.end(), nameStart, nameStart + nameLength);

    Bytes& central = encoded.centralRecord;
    LittleEndian::append32(central, centralHeaderSignature);
    LittleEndian::append16(central, LittleEndian::u16(record, 4));
    appendSharedFields(central);
    LittleEndian::append16(central, 0);  // comment length
    LittleEndian::append16(central, 0);  // disk number start
    LittleEndian::append16(central, LittleEndian::u16(record, 36));
    LittleEndian::append32(central, LittleEndian::u32(record, 38));
    LittleEndian::append32(central, 0);  // local header offset, filled in once known
    central.insert(central.end(), nameStart, nameStart + nameLength);
    return encoded;
}

void checkWritable(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing,
                   const std::set<std::string>& removing) {
    if (archive.usesZip64()) throw OOXMLError::unsupportedForWriting("ZIP64 package");
    if (archive.entryOrder().size() != archive.entries().size())
        throw OOXMLError::unsupportedForWriting("duplicate entry names");
    for (const auto& [name, content] : replacing)
        if (!archive.contains(name)) throw OOXMLError::missingEntry(name);
    for (const auto& name : removing)
        if (!archive.contains(name)) throw OOXMLError::missingEntry(name);
    for (const auto& name : removing)
        if (replacing.count(name) != 0) throw OOXMLError::unsupportedForWriting(name + " is both replaced and removed");
    for (const auto& name : archive.entryOrder())
        if ((archive.entries().at(name).flag & ZipArchive::encryptedFlag) != 0)
            throw OOXMLError::unsupportedForWriting("encrypted entry " + name);
    if (!archive.entries().empty()) {
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        for (const auto& [name, entry] : archive.entries()) first = std::min(first, entry.localHeaderOffset);
        if (first != 0)
            throw OOXMLError::unsupportedForWriting(std::to_string(first) + " bytes precede the first entry");
    }
}

// Room for the whole result, so that a large package is never copied again as the output
// grows: untouched entries, the directory and the end record take no more than they did in
// the source; a replacement takes at most its encoder's buffer plus its two headers.
std::size_t outputCapacity(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing) {
    auto capacity = static_cast<std::size_t>(archive.byteCount());
    for (const auto& [name, content] : replacing)
        capacity += content.size() + content.size() / 16 + 64 + 30 + 46 + 2 * name.size();
    return capacity;
}

// Writes the output in order and counts it. Untouched entries that lie next to each other in the
// source go out as one piece, copied from where the source is stored.
class OutputStream {
public:
    OutputStream(ByteSink& sink, const PackageSource& source) : sink_(sink), source_(source) {}

    void copy(std::int64_t start, std::int64_t length) {
        if (pendingLength_ == 0 || pendingStart_ + pendingLength_ != start) {
            flush();
            pendingStart_ = start;
        }
        pendingLength_ += length;
        position_ += length;
    }

    void write(const Bytes& bytes) {
        flush();
        sink_.write(bytes);
        position_ += static_cast<std::int64_t>(bytes.size());
    }

    void flush() {
        if (pendingLength_ > 0) source_.copyTo(sink_, pendingStart_, pendingLength_);
        pendingLength_ = 0;
    }

    std::int64_t position() const { return position_; }

private:
    ByteSink& sink_;
    const PackageSource& source_;
    std::int64_t pendingStart_ = 0;
    std::int64_t pendingLength_ = 0;
    std::int64_t position_ = 0;
};

void build(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing,
           const std::set<std::string>& removing, ByteSink& sink) {
    const PackageSource& source = *archive.source();
    std::vector<const ZipArchive::Entry*> kept;
    kept.reserve(archive.entryOrder().size());
    for (const auto& name : archive.entryOrder()) {
        if (removing.count(name) != 0) continue;
        const auto found = archive.entries().find(name);
        if (found == archive.entries().end())
            throw OOXMLError::corruptedContainer("central directory lost entry " + name);
        kept.push_back(&found->second);
    }

    OutputStream output(sink, source);
    Bytes directory;
    std::vector<std::int64_t> newOffsets;
    std::vector<std::int64_t> recordLengths;
    newOffsets.reserve(kept.size());
    recordLengths.reserve(kept.size());
    for (const ZipArchive::Entry* entry : kept) {
        newOffsets.push_back(output.position());
        const auto replacement = replacing.find(entry->name);
        if (replacement != replacing.end()) {
            EncodedEntry encoded = encodeReplacement(archive.centralRecord(*entry), *entry, replacement->second);
            output.write(encoded.localHeader);
            output.write(encoded.payload);
            directory.insert(directory.end(), encoded.centralRecord.begin(), encoded.centralRecord.end());
            recordLengths.push_back(static_cast<std::int64_t>(encoded.centralRecord.size()));
        } else {
            output.copy(entry->localHeaderOffset, localSpanLength(source, *entry));
            const auto record = archive.centralRecord(*entry);
            directory.insert(directory.end(), record.begin(), record.end());
            recordLengths.push_back(entry->centralRecordLength);
        }
    }

    std::size_t position = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (newOffsets[i] > largestClassicValue) throw OOXMLError::unsupportedForWriting("package larger than 4 GB");
        LittleEndian::put32(directory, position + 42, static_cast<std::uint32_t>(newOffsets[i]));
        position += static_cast<std::size_t>(recordLengths[i]);
    }
    if (kept.size() > mostEntries) throw OOXMLError::unsupportedForWriting("more than 65534 entries");

    const std::int64_t directoryOffset = output.position();
    const auto directorySize = static_cast<std::int64_t>(directory.size());
    if (directoryOffset > largestClassicValue || directorySize > largestClassicValue)
        throw OOXMLError::unsupportedForWriting("package larger than 4 GB");
    if (archive.comment().size() > 65535)
        throw OOXMLError::unsupportedForWriting("archive comment longer than 65535 bytes");

    Bytes& tail = directory;
    LittleEndian::append32(tail, endRecordSignature);
    LittleEndian::append16(tail, 0);
    LittleEndian::append16(tail, 0);
    LittleEndian::append16(tail, static_cast<std::uint32_t>(kept.size()));
    LittleEndian::append16(tail, static_cast<std::uint32_t>(kept.size()));
    LittleEndian::append32(tail, static_cast<std::uint32_t>(directorySize));
    LittleEndian::append32(tail, static_cast<std::uint32_t>(directoryOffset));
    LittleEndian::append16(tail, static_cast<std::uint32_t>(archive.comment().size()));
    tail.insert(tail.end(), archive.comment().begin(), archive.comment().end());
    output.write(tail);
}

void buildReportingMemory(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing,
                          const std::set<std::string>& removing, ByteSink& sink) {
    try {
        build(archive, replacing, removing, sink);
    } catch (const std::bad_alloc&) {
        throw OOXMLError::corruptedContainer("not enough memory to write the package");
    }
}

}  // namespace

std::vector<std::uint8_t> ZipWriter::write(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing,
                                           const std::set<std::string>& removing) {
    checkWritable(archive, replacing, removing);
    Bytes output;
    VectorByteSink sink(output);
    try {
        output.reserve(outputCapacity(archive, replacing));
    } catch (const std::bad_alloc&) {
        throw OOXMLError::corruptedContainer("not enough memory to write the package");
    }
    buildReportingMemory(archive, replacing, removing, sink);
    return output;
}

void ZipWriter::write(const ZipArchive& archive, const std::map<std::string, Bytes>& replacing,
                      const std::set<std::string>& removing, ByteSink& output) {
    checkWritable(archive, replacing, removing);
    buildReportingMemory(archive, replacing, removing, output);
}

}  // namespace OOXMLCore
