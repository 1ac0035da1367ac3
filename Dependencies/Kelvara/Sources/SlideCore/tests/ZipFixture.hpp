#pragma once
// ZIP archives written byte by byte for the tests, independently of the code
// under test (zlib directly for deflate and CRC). By default every record
// agrees with the content; each override changes one field so a test can aim
// at one check of the reader.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zlib.h>

#include <SlideCore/Bytes.hpp>

namespace SlideCore::Testing {

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::uint32_t crcOf(const Bytes& bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

inline Bytes deflated(const Bytes& content) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(content.size())));
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline void put16(Bytes& out, std::uint64_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void put32(Bytes& out, std::uint64_t value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}
inline void put64(Bytes& out, std::uint64_t value) {
    put32(out, value & 0xFFFFFFFF);
    put32(out, value >> 32);
}
inline void patch16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void patch32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    patch16(bytes, offset, static_cast<std::uint16_t>(value));
    patch16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

struct FixtureEntry {
    enum class Descriptor { none, withSignature, withoutSignature };

    std::string name;
    Bytes content;
    std::uint16_t method = 8;  // 0 stores, 8 deflates the content
    std::uint16_t flags = 0;   // bit 3 is added for a descriptor
    Descriptor descriptor = Descriptor::none;
    bool zip64 = false;  // directory sizes and offset as 0xFFFFFFFF with a ZIP64 extra field

    std::optional<Bytes> rawName;                      // both records
    std::optional<Bytes> payload;                      // instead of the encoded content
    std::optional<std::uint32_t> crc;                  // both records and the descriptor
    std::optional<std::uint64_t> compressedSize;       // directory record (and ZIP64 field)
    std::optional<std::uint64_t> expandedSize;         // directory record (and ZIP64 field)
    std::optional<std::uint32_t> localCompressedSize;  // local header
    std::optional<std::uint32_t> localExpandedSize;    // local header
    std::optional<std::uint16_t> localFlags;           // local header
    std::uint16_t disk = 0;                            // directory record
    Bytes directoryExtra;                              // after the ZIP64 field, if any
    Bytes gapAfter;                                    // after payload and descriptor
};

struct FixtureArchive {
    FixtureArchive(std::vector<FixtureEntry> entries_ = {}, Bytes comment_ = {}, bool zip64End_ = false)
        : entries(std::move(entries_)), comment(std::move(comment_)), zip64End(zip64End_) {}

    std::vector<FixtureEntry> entries;
    Bytes comment;
    bool zip64End;  // ZIP64 end record and locator; the end record holds markers
};

// Where the build put things, for tests that patch the bytes afterwards.
struct FixtureLayout {
    std::vector<std::size_t> localOffsets;
    std::vector<std::size_t> directoryOffsets;
    std::size_t directoryOffset = 0;
    std::size_t endRecordOffset = 0;
};

inline Bytes build(const FixtureArchive& archive, FixtureLayout* layout = nullptr) {
    FixtureLayout places;
    Bytes out;
    struct Written {
        Bytes name;
        std::uint16_t flags;
        std::uint32_t crc;
        std::uint64_t compressed;
        std::uint64_t expanded;
        std::uint64_t offset;
    };
    std::vector<Written> written;
    for (const FixtureEntry& entry : archive.entries) {
        const Bytes name = entry.rawName.value_or(bytesOf(entry.name));
        const Bytes payload = entry.payload.value_or(entry.method == 8 ? deflated(entry.content) : entry.content);
        const std::uint32_t crc = entry.crc.value_or(crcOf(entry.content));
        const bool hasDescriptor = entry.descriptor != FixtureEntry::Descriptor::none;
        const std::uint16_t flags = static_cast<std::uint16_t>(entry.flags | (hasDescriptor ? 0x08 : 0));
        const std::uint64_t compressed = entry.compressedSize.value_or(payload.size());
        const std::uint64_t expanded = entry.expandedSize.value_or(entry.content.size());
        places.localOffsets.push_back(out.size());
        written.push_back({name, flags, crc, compressed, expanded, out.size()});

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, entry.localFlags.value_or(flags));
        put16(out, entry.method);
        put16(out, 0);
        put16(out, 0x0021);
        put32(out, hasDescriptor ? 0 : crc);
        put32(out, entry.localCompressedSize.value_or(hasDescriptor ? 0 : payload.size()));
        put32(out, entry.localExpandedSize.value_or(hasDescriptor ? 0 : entry.content.size()));
        put16(out, name.size());
        put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), payload.begin(), payload.end());
        if (hasDescriptor) {
            if (entry.descriptor == FixtureEntry::Descriptor::withSignature) put32(out, 0x08074b50);
            put32(out, crc);
            if (entry.zip64) {
                put64(out, compressed);
                put64(out, expanded);
            } else {
                put32(out, compressed);
                put32(out, expanded);
            }
        }
        out.insert(out.end(), entry.gapAfter.begin(), entry.gapAfter.end());
    }
    places.directoryOffset = out.size();
    for (std::size_t i = 0; i < archive.entries.size(); ++i) {
        const FixtureEntry& entry = archive.entries[i];
        const Written& w = written[i];
        Bytes extra;
        if (entry.zip64) {
            put16(extra, 1);
            put16(extra, 24);
            put64(extra, w.expanded);
            put64(extra, w.compressed);
            put64(extra, w.offset);
        }
        extra.insert(extra.end(), entry.directoryExtra.begin(), entry.directoryExtra.end());
        places.directoryOffsets.push_back(out.size());
        put32(out, 0x02014b50);
        put16(out, 20);
        put16(out, 20);
        put16(out, w.flags);
        put16(out, entry.method);
        put16(out, 0);
        put16(out, 0x0021);
        put32(out, w.crc);
        put32(out, entry.zip64 ? 0xFFFFFFFF : w.compressed);
        put32(out, entry.zip64 ? 0xFFFFFFFF : w.expanded);
        put16(out, w.name.size());
        put16(out, extra.size());
        put16(out, 0);
        put16(out, entry.disk);
        put16(out, 0);
        put32(out, 0);
        put32(out, entry.zip64 ? 0xFFFFFFFF : w.offset);
        out.insert(out.end(), w.name.begin(), w.name.end());
        out.insert(out.end(), extra.begin(), extra.end());
    }
    const std::uint64_t directorySize = out.size() - places.directoryOffset;
    const std::uint64_t count = archive.entries.size();
    if (archive.zip64End) {
        const std::uint64_t record = out.size();
        put32(out, 0x06064b50);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, directorySize);
        put64(out, places.directoryOffset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, record);
        put32(out, 1);
    }
    places.endRecordOffset = out.size();
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, archive.zip64End ? 0xFFFF : count);
    put16(out, archive.zip64End ? 0xFFFF : count);
    put32(out, archive.zip64End ? 0xFFFFFFFF : directorySize);
    put32(out, archive.zip64End ? 0xFFFFFFFF : places.directoryOffset);
    put16(out, archive.comment.size());
    out.insert(out.end(), archive.comment.begin(), archive.comment.end());
    if (layout) *layout = places;
    return out;
}

}  // namespace SlideCore::Testing
