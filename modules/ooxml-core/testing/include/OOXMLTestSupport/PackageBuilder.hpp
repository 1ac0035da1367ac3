#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OOXMLTestSupport {

using Bytes = std::vector<std::uint8_t>;

// Where every relationship type of the office document namespace starts.
inline const std::string officeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

Bytes toBytes(std::string_view text);
std::string toString(const Bytes& bytes);
// Raw DEFLATE (no wrapper) at a fixed level, and the ZIP CRC-32, computed independently of the code under test.
Bytes deflateRaw(const Bytes& input);
std::uint32_t crc32(const Bytes& bytes);
void appendU16(Bytes& out, std::uint32_t value);
void appendU32(Bytes& out, std::uint32_t value);
void appendU64(Bytes& out, std::uint64_t value);

// An extra-field block: identifier, data size, data.
Bytes extraBlock(std::uint16_t id, const Bytes& data);
// A ZIP64 extended-information block holding the values given, in the fixed order.
Bytes zip64ExtraBlock(std::optional<std::uint64_t> uncompressedSize, std::optional<std::uint64_t> compressedSize,
                      std::optional<std::uint64_t> localHeaderOffset);

// One entry as written. By default the local header and the central record agree with the
// content; every override replaces the value written, in both records unless it says otherwise.
struct EntrySpec {
    enum class Descriptor { none, withSignature, withoutSignature };

    std::string name;
    Bytes content;             // the uncompressed bytes
    std::uint16_t method = 8;  // 0 stores, 8 deflates, any other number writes the content as it is
    std::uint16_t flag = 0;    // bit 3 is added for a data descriptor
    std::uint16_t versionMadeBy = 0x031E;
    std::uint16_t versionNeeded = 20;
    std::uint16_t modTime = 0x6000;
    std::uint16_t modDate = 0x5A21;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0x81A40000;
    Descriptor descriptor = Descriptor::none;
    // Writes 0xFFFFFFFF in the central record's sizes and offset, with a ZIP64 block holding them,
    // and a ZIP64 block with the sizes in the local header.
    bool zip64 = false;

    Bytes localExtra;    // extra-field blocks of the local header
    Bytes centralExtra;  // extra-field blocks of the central record (after the ZIP64 block, if any)
    Bytes comment;       // the entry's file comment
    Bytes gapAfter;      // bytes written after the entry's data and descriptor

    std::optional<Bytes> rawName = std::nullopt;                 // name bytes, when not the UTF-8 of `name`
    std::optional<Bytes> payload = std::nullopt;                 // the data as written, instead of the encoded content
    std::optional<std::uint32_t> crc = std::nullopt;             // both records
    std::optional<std::uint32_t> compressedSize = std::nullopt;  // central record
    std::optional<std::uint32_t> uncompressedSize = std::nullopt;   // central record
    std::optional<std::uint32_t> localHeaderOffset = std::nullopt;  // central record
    std::optional<std::uint32_t> localSignature = std::nullopt;     // local header
    std::optional<std::uint16_t> centralMethod = std::nullopt;      // central record only
};

// Writes ZIP packages byte by byte. The common case:
//   PackageBuilder().add("ppt/presentation.xml", "<p:presentation/>").build()
class PackageBuilder {
public:
    struct EndRecord {
        std::optional<std::uint16_t> entryCount = std::nullopt;  // both counts
        std::optional<std::uint32_t> directorySize = std::nullopt;
        std::optional<std::uint32_t> directoryOffset = std::nullopt;
        std::optional<std::uint16_t> commentLength = std::nullopt;
    };
    struct Zip64End {
        std::optional<std::uint64_t> entryCount = std::nullopt;
        std::optional<std::uint64_t> directorySize = std::nullopt;
        std::optional<std::uint64_t> directoryOffset = std::nullopt;
        std::optional<std::uint64_t> recordOffset = std::nullopt;  // written in the locator
        bool omitLocator = false;
    };

    PackageBuilder& add(std::string name, std::string_view content);  // deflated
    PackageBuilder& addStored(std::string name, std::string_view content);
    PackageBuilder& add(EntrySpec entry);

    PackageBuilder& leadingBytes(Bytes bytes);   // before the first local header
    PackageBuilder& comment(Bytes bytes);        // the archive comment
    PackageBuilder& trailingBytes(Bytes bytes);  // after the end record and its comment
    PackageBuilder& endRecord(EndRecord values);
    // Writes the ZIP64 end record and locator, with the classic end record's fields set to their markers.
    PackageBuilder& zip64();
    PackageBuilder& zip64(Zip64End values);

    std::vector<EntrySpec>& entries() { return entries_; }

    Bytes build() const;

private:
    std::vector<EntrySpec> entries_;
    Bytes leading_;
    Bytes comment_;
    Bytes trailing_;
    EndRecord end_;
    std::optional<Zip64End> zip64_ = std::nullopt;
};

}  // namespace OOXMLTestSupport
