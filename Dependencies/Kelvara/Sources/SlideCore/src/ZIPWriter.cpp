/*
 * Builds a ZIP archive in memory from a map of named parts. For each part, write either reuses the
 * compressed bytes of an original archive or encodes the content afresh, then appends a local
 * entry to the archive and a matching record to a separate directory buffer. The directory and the
 * end record follow once all parts are in. Sizes and offsets are kept in 64 bits and checked
 * before they are narrowed to the format's 32-bit fields.
 */
#include "SlideCore/ZIPWriter.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include <zlib.h>

#include <Platform/Tasks.hpp>

#include <Platform/LittleEndian.hpp>
#include "PartNameRules.hpp"
#include "SlideCore/Checksum.hpp"
#include "SlideCore/SlideError.hpp"

namespace SlideCore::ZIPWriter {
namespace {

using Platform::LittleEndian::append16;
using Platform::LittleEndian::append32;

constexpr std::size_t largestPartCount = 0xFFFE;  // 0xFFFF is the ZIP64 marker
constexpr std::uint64_t largest32 = 0xFFFFFFFE;   // 0xFFFFFFFF is the ZIP64 marker
// Limits both the input handed over and the output space offered per deflate call, so cancellation
// is checked between small pieces of work.
constexpr std::size_t deflateStep = 65'536;
// Stands for version 2.0 of the format, which deflated entries need.
constexpr std::uint16_t versionNeeded = 20;
constexpr std::uint16_t utf8NameFlag = 0x0800;
// The DOS date packs year since 1980, month and day as 0, 1 and 1. A fixed date keeps the clock
// out of the output.
constexpr std::uint16_t january1980 = 0x0021;

// Has to run before a value is cast to 32 bits, because the cast would silently drop the high
// bits.
void check32(std::uint64_t value) {
    if (value > largest32) throw SlideError::limitExceeded("ZIP32のバイト数");
}

// One entry as it goes into the archive.
struct Encoded {
    // 0 means stored and 8 means deflated; it has to agree with the form of payload.
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t expandedSize = 0;
    Bytes payload;
};

Bytes deflateRaw(std::span<const std::uint8_t> content) {
    Platform::checkCancellation();
    z_stream stream{};
    // Negative window bits give a raw deflate stream without the zlib header and trailer, as ZIP
    // entries require.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw SlideError::corruptedPackage("圧縮処理を開始できません");
    }
    // Frees zlib's state on every way out, including a cancellation or error thrown from the loop.
    // It is declared after the init check, so it runs only for a stream that was set up.
    struct Release {
        z_stream* stream;
        ~Release() { deflateEnd(stream); }
    } release{&stream};

    Bytes output(deflateBound(&stream, static_cast<uLong>(content.size())));
    std::size_t handedOver = 0;
    for (;;) {
        Platform::checkCancellation();
        // New input is handed over only once zlib has used up the last piece; until then next_in
        // still points at the unread rest.
        if (stream.avail_in == 0 && handedOver < content.size()) {
            const std::size_t piece = std::min(deflateStep, content.size() - handedOver);
            // zlib declares next_in without const by default, but deflate only reads from it.
            stream.next_in = const_cast<Bytef*>(content.data() + handedOver);
            stream.avail_in = static_cast<uInt>(piece);
            handedOver += piece;
        }
        const std::size_t produced = stream.total_out;
        // Stops before a call with no output space left.
        if (produced >= output.size()) throw SlideError::corruptedPackage("圧縮結果が出力領域を超えました");
        const std::size_t consumed = stream.total_in;
        stream.next_out = output.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min(deflateStep, output.size() - produced));
        // Z_FINISH applies from the last piece onwards and is repeated until the stream ends. For
        // 150,000 bytes the pieces are 65,536, 65,536 and 18,928, and the third switches to it.
        const int status = deflate(&stream, handedOver < content.size() ? Z_NO_FLUSH : Z_FINISH);
        if (status == Z_STREAM_END) break;
        // A call that neither reads nor writes would repeat forever, so it counts as a failure.
        if (status != Z_OK || (stream.total_in == consumed && stream.total_out == produced)) {
            throw SlideError::corruptedPackage("圧縮に失敗しました");
        }
    }
    output.resize(stream.total_out);
    return output;
}

// Carries over the method, CRC and compressed bytes as they are, so the part is neither inflated
// nor compressed again.
Encoded copied(const PackageArchive& original, const PackageArchive::Entry& entry) {
    check32(static_cast<std::uint64_t>(entry.expandedSize));
    return Encoded{entry.method, entry.crc, static_cast<std::uint64_t>(entry.expandedSize),
                   original.compressedBytes(entry.path)};
}

Encoded encoded(const Bytes& content, bool compress) {
    check32(content.size());
    // Empty content is stored, since even an empty deflate stream takes up bytes.
    const bool deflated = compress && !content.empty();
    // The CRC and size describe the uncompressed content, whichever form the payload takes.
    return Encoded{static_cast<std::uint16_t>(deflated ? 8 : 0), Checksum::crc(content), content.size(),
                   deflated ? deflateRaw(content) : content};
}

// The fields local header and directory record share, from "version needed" to the name length.
void appendCommonFields(Bytes& out, const Encoded& entry, std::size_t nameLength) {
    append16(out, versionNeeded);
    append16(out, utf8NameFlag);
    append16(out, entry.method);
    append16(out, 0);  // time
    append16(out, january1980);
    // CRC and sizes are known by now because the payload is complete, so no data descriptor has to
    // follow it. The compressed size comes first.
    append32(out, entry.crc);
    append32(out, static_cast<std::uint32_t>(entry.payload.size()));
    append32(out, static_cast<std::uint32_t>(entry.expandedSize));
    append16(out, static_cast<std::uint16_t>(nameLength));
    append16(out, 0);  // extra field length
}

void appendName(Bytes& out, const std::string& name) {
    out.insert(out.end(), name.begin(), name.end());
}

void appendLocalEntry(Bytes& out, const std::string& name, const Encoded& entry) {
    append32(out, 0x04034b50);
    appendCommonFields(out, entry, name.size());
    appendName(out, name);
    out.insert(out.end(), entry.payload.begin(), entry.payload.end());
}

void appendDirectoryRecord(Bytes& out, const std::string& name, const Encoded& entry, std::uint64_t localOffset) {
    append32(out, 0x02014b50);
    append16(out, versionNeeded);  // made by, host 0
    appendCommonFields(out, entry, name.size());
    append16(out, 0);  // comment length
    append16(out, 0);  // disk
    append16(out, 0);  // internal attributes
    append32(out, 0);  // external attributes
    // Readers find the local entry by this offset, counted from the start of the archive.
    append32(out, static_cast<std::uint32_t>(localOffset));
    appendName(out, name);
}

void appendEndRecord(Bytes& out, std::size_t count, std::uint64_t directorySize, std::uint64_t directoryOffset) {
    append32(out, 0x06054b50);
    append16(out, 0);  // this disk
    append16(out, 0);  // directory disk
    // The count appears twice, for this disk and for the whole archive; with a single disk they
    // are equal.
    append16(out, static_cast<std::uint16_t>(count));
    append16(out, static_cast<std::uint16_t>(count));
    append32(out, static_cast<std::uint32_t>(directorySize));
    append32(out, static_cast<std::uint32_t>(directoryOffset));
    append16(out, 0);  // comment length
}

// Null tells write to encode the given content. An entry is reused only if there is an original,
// the name is listed as unchanged and the original holds it.
const PackageArchive::Entry* originalEntry(const CanonicalText& name, const PackageArchive* original,
                                           const std::set<CanonicalText>& unchanged) {
    if (original == nullptr || !unchanged.contains(name)) return nullptr;
    const auto found = original->entries().find(name);
    return found == original->entries().end() ? nullptr : &found->second;
}

}  // namespace

Bytes write(const Parts& parts, bool compress, const PackageArchive* original,
            const std::set<CanonicalText>& unchanged) {
    Platform::checkCancellation();
    if (parts.size() > largestPartCount) throw SlideError::limitExceeded("ZIP32の項目数");
    Bytes archive;
    Bytes directory;
    // The map's order is the code-point order of the composed names.
    for (const auto& [name, content] : parts) {
        Platform::checkCancellation();
        if (!PartNameRules::isWritable(name.str())) throw SlideError::invalidModel("不正なパーツ名");
        // Taken before the entry is appended, so it points at its header. After a first entry with
        // a 5-byte name and a 10-byte payload, the next offset is 30 + 5 + 10 = 45.
        const std::uint64_t localOffset = archive.size();
        check32(localOffset);
        const PackageArchive::Entry* source = originalEntry(name, original, unchanged);
        const Encoded entry = source ? copied(*original, *source) : encoded(content, compress);
        check32(entry.payload.size());
        appendLocalEntry(archive, name.str(), entry);
        appendDirectoryRecord(directory, name.str(), entry, localOffset);
    }
    // The directory starts where the last entry ends, so this must be read before the insert
    // below. With no parts it is 0 and the archive is just the 22-byte end record.
    const std::uint64_t directoryOffset = archive.size();
    check32(directoryOffset);
    check32(directory.size());
    archive.insert(archive.end(), directory.begin(), directory.end());
    check32(archive.size());
    appendEndRecord(archive, parts.size(), directory.size(), directoryOffset);
    return archive;
}

}  // namespace SlideCore::ZIPWriter
