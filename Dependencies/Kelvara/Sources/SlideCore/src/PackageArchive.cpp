#include "SlideCore/PackageArchive.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include <zlib.h>

#include <Platform/ByteSource.hpp>
#include <Platform/DeflateBounds.hpp>
#include <Platform/Inflation.hpp>
#include <Platform/Tasks.hpp>

#include <Platform/LittleEndian.hpp>
#include "PartNameRules.hpp"
#include "SlideCore/Checksum.hpp"
#include "SlideCore/SlideError.hpp"

namespace SlideCore {
namespace {

using Platform::LittleEndian::u16;
using Platform::LittleEndian::u32;
using Platform::LittleEndian::u64;

constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t zip64EndRecordSignature = 0x06064b50;
constexpr std::uint32_t directoryRecordSignature = 0x02014b50;
constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t descriptorSignature = 0x08074b50;

constexpr std::uint16_t marker16 = 0xFFFF;
constexpr std::uint32_t marker32 = 0xFFFFFFFF;
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;
constexpr std::int64_t endRecordSize = 22;
constexpr std::int64_t largestComment = 65'535;
constexpr std::int64_t directoryRecordSize = 46;
constexpr std::int64_t localHeaderSize = 30;
constexpr std::size_t inflateStep = 65'536;
// A part up to this size (nearly every XML part) is inflated at once, several times
// faster than in steps; a larger one in steps, checking for cancellation between them.
constexpr std::int64_t largestWholeInflation = 4 * 1024 * 1024;
// What one read of the file brings in while the directory is walked: local
// headers of small parts lie close together, so one read often serves several.
constexpr std::int64_t windowSize = 4096;

[[noreturn]] void corrupted(std::string what) {
    throw SlideError::corruptedPackage(std::move(what));
}

// An 8-byte ZIP64 value as a signed offset or size.
std::int64_t checked64(std::uint64_t value) {
    if (value & topBit) corrupted("ZIP64の値の桁あふれ");
    return static_cast<std::int64_t>(value);
}

// Where the central directory lies and how many records it holds.
struct DirectoryBounds {
    std::int64_t count = 0;
    std::int64_t offset = 0;
    std::int64_t size = 0;
    std::int64_t end = 0;  // where the directory must end: the (ZIP64) end record
};

// The sizes, offset and disk of one directory record, after the ZIP64 extra field.
struct RecordValues {
    std::int64_t compressedSize = 0;
    std::int64_t expandedSize = 0;
    std::int64_t localHeaderOffset = 0;
    bool tookZip64Value = false;
};

// A local header with its payload and data descriptor, for the overlap test.
struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

[[noreturn]] void fileChanged() {
    corrupted("開いた後にファイルが変更されました");
}

}  // namespace

// Where an archive's bytes are, with the whole archive kept once it is asked for.
class PackageArchive::Source {
public:
    explicit Source(SharedBytes bytes) : bytes_(std::move(bytes)) {}
    explicit Source(Platform::UnchangedFile file) : bytes_(std::move(file)) {}

    std::int64_t size() const noexcept { return bytes_.size(); }
    /// The buffer, or null for a file.
    const Bytes* memory() const noexcept { return bytes_.memory().get(); }
    bool isUnchanged() const { return bytes_.isUnchanged(); }

    /// Copies the file's bytes from offset; the caller has checked that they lie within its size.
    void read(std::int64_t offset, std::span<std::uint8_t> out) const {
        switch (bytes_.readAt(offset, out)) {
            case Platform::ByteSource::Read::complete:
                return;
            case Platform::ByteSource::Read::cutShort:
                fileChanged();
            case Platform::ByteSource::Read::failed:
                corrupted("ファイルを読み取れません");
        }
    }

    /// The whole archive, read from the file once.
    SharedBytes whole() const {
        if (bytes_.memory()) return bytes_.memory();
        std::call_once(wholeOnce_, [&] {
            Bytes bytes(static_cast<std::size_t>(size()));
            read(0, bytes);
            if (!isUnchanged()) fileChanged();
            whole_ = std::make_shared<const Bytes>(std::move(bytes));
        });
        return whole_;
    }

private:
    Platform::ByteSource bytes_;
    mutable std::once_flag wholeOnce_;
    mutable SharedBytes whole_;
};

namespace {

// The bytes the directory walk looks at. In memory they are the buffer; from a
// file, the tail and the directory are read whole and kept, and everything else
// (local headers, data descriptors) through a few small windows.
class ByteView {
public:
    explicit ByteView(const PackageArchive::Source& source) : source_(source) {}

    std::int64_t length() const noexcept { return source_.size(); }

    /// `size` bytes at `offset`, which the caller has checked lie within the
    /// archive; valid until the next call.
    const std::uint8_t* at(std::int64_t offset, std::int64_t size) {
        static constexpr std::uint8_t nothing = 0;
        if (const Bytes* memory = source_.memory()) return memory->data() + offset;
        if (size == 0) return &nothing;
        for (const Window* window : {&tail_, &directory_}) {
            if (window->covers(offset, size)) return window->at(offset);
        }
        for (const Window& window : recent_) {
            if (window.covers(offset, size)) return window.at(offset);
        }
        Window& loaded = recent_[next_];
        next_ = (next_ + 1) % recent_.size();
        load(loaded, offset, std::min(length() - offset, std::max(size, windowSize)));
        return loaded.at(offset);
    }

    /// Keeps the end of the archive, where the end records are searched for.
    void keepTail(std::int64_t offset) { keep(tail_, offset, length() - offset); }
    /// Keeps the central directory for the walk over it.
    void keepDirectory(std::int64_t offset, std::int64_t size) { keep(directory_, offset, size); }

private:
    struct Window {
        std::int64_t start = 0;
        Bytes bytes;
        bool covers(std::int64_t offset, std::int64_t size) const {
            return offset >= start && size <= std::ssize(bytes) - (offset - start);
        }
        const std::uint8_t* at(std::int64_t offset) const { return bytes.data() + (offset - start); }
    };

    void keep(Window& window, std::int64_t offset, std::int64_t size) {
        if (!source_.memory()) load(window, offset, size);
    }

    void load(Window& window, std::int64_t offset, std::int64_t size) {
        window.start = offset;
        window.bytes.resize(static_cast<std::size_t>(size));
        source_.read(offset, window.bytes);
    }

    const PackageArchive::Source& source_;
    Window tail_;
    Window directory_;
    std::array<Window, 4> recent_;
    std::size_t next_ = 0;
};

// The steps of opening, over one buffer or file. Every offset is checked against the
// buffer before it is read; sums are formed only once they cannot overflow.
class DirectoryReader {
public:
    DirectoryReader(const PackageArchive::Source& source, const PackageLimits& limits)
        : bytes_(source), length_(source.size()), limits_(limits) {}

    void readInto(std::map<CanonicalText, PackageArchive::Entry>& entries, std::vector<std::string>& paths,
                  const std::function<void(std::size_t)>& entriesFound) {
        const DirectoryBounds bounds = directoryBounds(findEndRecord());
        if (entriesFound) entriesFound(static_cast<std::size_t>(bounds.count));
        bytes_.keepDirectory(bounds.offset, bounds.size);
        std::vector<Span> spans;
        std::int64_t cursor = bounds.offset;
        for (std::int64_t index = 0; index < bounds.count; ++index) {
            Platform::checkCancellation();
            cursor = readRecord(cursor, bounds, entries, paths, spans);
        }
        if (cursor != bounds.end) corrupted("ZIP中央ディレクトリの項目数の不一致");
        checkOverlaps(spans);
    }

private:
    bool fits(std::int64_t offset, std::int64_t size) const {
        return offset >= 0 && offset <= length_ && size >= 0 && size <= length_ - offset;
    }
    std::uint16_t at16(std::int64_t offset) { return u16({bytes_.at(offset, 2), 2}, 0); }
    std::uint32_t at32(std::int64_t offset) { return u32({bytes_.at(offset, 4), 4}, 0); }
    std::uint64_t at64(std::int64_t offset) { return u64({bytes_.at(offset, 8), 8}, 0); }
    std::string text(std::int64_t offset, std::int64_t size) {
        return std::string(reinterpret_cast<const char*>(bytes_.at(offset, size)), static_cast<std::size_t>(size));
    }

    // The end record nearest the end whose comment reaches exactly the end of the
    // data; failing that, as other ZIP readers do, the one nearest the end whose
    // comment fits, so bytes a transfer or a tool appended do not lose the package.
    std::int64_t findEndRecord() {
        if (length_ < endRecordSize) corrupted("ZIP終端レコードがありません");
        const std::int64_t lowest = std::max<std::int64_t>(0, length_ - endRecordSize - largestComment);
        bytes_.keepTail(lowest);
        const auto search = [&](bool exactly) -> std::optional<std::int64_t> {
            for (std::int64_t position = length_ - endRecordSize; position >= lowest; --position) {
                if (at32(position) != endRecordSignature) continue;
                const std::int64_t recordEnd = position + endRecordSize + at16(position + 20);
                if (exactly ? recordEnd == length_ : recordEnd <= length_) return position;
            }
            return std::nullopt;
        };
        if (const auto exact = search(true)) return *exact;
        if (const auto followed = search(false)) return *followed;
        corrupted("ZIP終端レコードがありません");
    }

    DirectoryBounds directoryBounds(std::int64_t end) {
        if (at16(end + 4) != 0 || at16(end + 6) != 0 || at16(end + 8) != at16(end + 10)) {
            corrupted("分割ZIPは未対応です");
        }
        DirectoryBounds bounds;
        if (end >= 20 && at32(end - 20) == zip64LocatorSignature) {
            bounds = zip64Bounds(end - 20);
        } else {
            if (at16(end + 10) == marker16 || at32(end + 12) == marker32 || at32(end + 16) == marker32) {
                corrupted("ZIP64終端レコードのないZIP64標識");
            }
            bounds = DirectoryBounds{at16(end + 10), at32(end + 16), at32(end + 12), end};
        }
        if (bounds.count > limits_.maxEntries) throw SlideError::limitExceeded("ZIPの項目数");
        if (!fits(bounds.offset, bounds.size) || bounds.offset + bounds.size != bounds.end) {
            corrupted("不正なZIP中央ディレクトリ範囲");
        }
        return bounds;
    }

    DirectoryBounds zip64Bounds(std::int64_t locator) {
        if (at32(locator + 4) != 0 || at32(locator + 16) != 1) corrupted("分割ZIP64");
        const std::int64_t record = checked64(at64(locator + 8));
        if (!fits(record, 56) || at32(record) != zip64EndRecordSignature) corrupted("不正なZIP64終端レコード");
        const std::int64_t size = checked64(at64(record + 4));
        if (size < 44 || !fits(record + 12, size) || record + 12 + size != locator) corrupted("不正なZIP64構造");
        if (at32(record + 16) != 0 || at32(record + 20) != 0 || at64(record + 24) != at64(record + 32)) {
            corrupted("不正なZIP64構造");
        }
        return DirectoryBounds{checked64(at64(record + 32)), checked64(at64(record + 48)), checked64(at64(record + 40)),
                               record};
    }

    // Reads the directory record at `cursor`; returns where the next one starts.
    std::int64_t readRecord(std::int64_t cursor, const DirectoryBounds& bounds,
                            std::map<CanonicalText, PackageArchive::Entry>& entries, std::vector<std::string>& paths,
                            std::vector<Span>& spans) {
        if (!fits(cursor, directoryRecordSize) || cursor + directoryRecordSize > bounds.end ||
            at32(cursor) != directoryRecordSignature) {
            corrupted("不正なZIP中央ディレクトリ項目");
        }
        const std::uint16_t flags = at16(cursor + 8);
        const std::uint16_t method = at16(cursor + 10);
        if (flags & 0x41) throw SlideError::unsupportedContainer("暗号化ZIP");
        if (method != 0 && method != 8) throw SlideError::unsupportedContainer("ZIP圧縮方式 " + std::to_string(method));

        const std::int64_t nameLength = at16(cursor + 28);
        const std::int64_t extraLength = at16(cursor + 30);
        const std::int64_t recordLength = directoryRecordSize + nameLength + extraLength + at16(cursor + 32);
        if (!fits(cursor, recordLength) || cursor + recordLength > bounds.end)
            corrupted("ZIP中央ディレクトリ項目のはみ出し");

        std::string name = text(cursor + directoryRecordSize, nameLength);
        if (!PartNameRules::isReadable(name)) corrupted("安全でないZIPパーツ名");
        if (entries.contains(CanonicalText(name))) corrupted("重複したZIPパーツ: " + name);

        const RecordValues values = recordValues(cursor, cursor + directoryRecordSize + nameLength, extraLength);
        countExpandedBytes(values.expandedSize);

        PackageArchive::Entry entry{name, values.compressedSize, values.expandedSize, method, at32(cursor + 16), 0, 0};
        const Span span = checkLocalEntry(entry, flags, values, bounds.offset);
        spans.push_back(span);
        paths.push_back(name);
        entries.emplace(CanonicalText(std::move(name)), std::move(entry));
        return cursor + recordLength;
    }

    RecordValues recordValues(std::int64_t record, std::int64_t extra, std::int64_t extraLength) {
        const std::uint32_t expanded = at32(record + 24);
        const std::uint32_t compressed = at32(record + 20);
        const std::uint32_t offset = at32(record + 42);
        const std::uint16_t disk = at16(record + 34);
        RecordValues values{compressed, expanded, offset, false};
        if (expanded != marker32 && compressed != marker32 && offset != marker32) {
            if (disk == 0) return values;
            if (disk != marker16) corrupted("分割ZIPの項目");
        }
        const auto [field, fieldLength] = zip64Field(extra, extraLength);
        std::int64_t used = 0;
        const auto next64 = [&, field = field, fieldLength = fieldLength] {
            if (fieldLength - used < 8) corrupted("短すぎるZIP64拡張フィールド");
            const std::int64_t value = checked64(at64(field + used));
            used += 8;
            return value;
        };
        if (expanded == marker32) values.expandedSize = next64();
        if (compressed == marker32) values.compressedSize = next64();
        if (offset == marker32) values.localHeaderOffset = next64();
        std::uint32_t entryDisk = disk;
        if (disk == marker16) {
            if (fieldLength - used < 4) corrupted("ZIP64拡張フィールドにディスク番号がありません");
            entryDisk = at32(field + used);
        }
        if (entryDisk != 0) corrupted("分割ZIPの項目");
        // zlib counts in 32 bits; the guard byte of read() needs one more.
        if (values.compressedSize > 0xFFFFFFFF || values.expandedSize > 0xFFFFFFFE) {
            throw SlideError::unsupportedContainer("zlibの扱える大きさを超えるZIPパーツ");
        }
        values.tookZip64Value = true;
        return values;
    }

    // (offset, length) of the data of the first extra sub-field with id 1.
    std::pair<std::int64_t, std::int64_t> zip64Field(std::int64_t extra, std::int64_t extraLength) {
        std::int64_t cursor = extra;
        const std::int64_t end = extra + extraLength;
        for (;;) {
            if (end - cursor < 4) corrupted("ZIP64拡張フィールドがありません");
            const std::uint16_t id = at16(cursor);
            const std::int64_t size = at16(cursor + 2);
            if (size > end - cursor - 4) corrupted("不正なZIP拡張フィールド");
            if (id == 1) return {cursor + 4, size};
            cursor += 4 + size;
        }
    }

    void countExpandedBytes(std::int64_t expandedSize) {
        if (expandedSize > limits_.maxPartBytes || expandedSize > limits_.maxExpandedBytes - expandedTotal_) {
            throw SlideError::limitExceeded("ZIPの展開後バイト数");
        }
        expandedTotal_ += expandedSize;
    }

    // Checks the local header, payload and data descriptor against the directory
    // record; fills the entry's payload range and returns the span they cover.
    Span checkLocalEntry(PackageArchive::Entry& entry, std::uint16_t flags, const RecordValues& values,
                         std::int64_t directoryOffset) {
        const std::int64_t local = values.localHeaderOffset;
        if (!fits(local, localHeaderSize) || local + localHeaderSize > directoryOffset ||
            at32(local) != localHeaderSignature || at16(local + 6) != flags || at16(local + 8) != entry.method) {
            corrupted("不正なZIPローカルヘッダー");
        }
        const std::int64_t nameLength = at16(local + 26);
        const std::int64_t headerLength = localHeaderSize + nameLength + at16(local + 28);
        // The entry's path holds the directory's name bytes as written.
        if (!fits(local, headerLength) || nameLength != static_cast<std::int64_t>(entry.path.size()) ||
            text(local + localHeaderSize, nameLength) != entry.path) {
            corrupted("ZIPローカルヘッダーの名前の不一致");
        }
        const std::uint32_t localCompressed = at32(local + 18);
        const std::uint32_t localExpanded = at32(local + 22);
        const bool hasDescriptor = flags & 0x08;
        if (!hasDescriptor && (at32(local + 14) != entry.crc ||
                               (localCompressed != marker32 && localCompressed != entry.compressedSize) ||
                               (localExpanded != marker32 && localExpanded != entry.expandedSize))) {
            corrupted("ZIPローカルヘッダーのサイズまたはCRCの不一致");
        }
        entry.payloadStart = local + headerLength;
        if (!fits(entry.payloadStart, entry.compressedSize) ||
            entry.compressedSize > directoryOffset - entry.payloadStart) {
            corrupted("中央ディレクトリに重なるZIP項目");
        }
        entry.payloadEnd = entry.payloadStart + entry.compressedSize;
        if (entry.method == 0 && entry.compressedSize != entry.expandedSize) corrupted("無圧縮ZIP項目のサイズの不一致");
        if (!hasDescriptor) return Span{local, entry.payloadEnd};
        const bool wide = values.tookZip64Value || localCompressed == marker32 || localExpanded == marker32;
        return Span{local, checkDescriptor(entry, wide, directoryOffset)};
    }

    // Returns where the descriptor ends.
    std::int64_t checkDescriptor(const PackageArchive::Entry& entry, bool wide, std::int64_t directoryOffset) {
        std::int64_t descriptor = entry.payloadEnd;
        if (fits(descriptor, 4) && at32(descriptor) == descriptorSignature) descriptor += 4;
        const std::int64_t size = wide ? 20 : 12;
        if (!fits(descriptor, size) || descriptor + size > directoryOffset || at32(descriptor) != entry.crc) {
            corrupted("不正なZIPデータ記述子");
        }
        if (wide) {
            if (at64(descriptor + 4) != static_cast<std::uint64_t>(entry.compressedSize) ||
                at64(descriptor + 12) != static_cast<std::uint64_t>(entry.expandedSize)) {
                corrupted("ZIP64データ記述子のサイズの不一致");
            }
        } else if (at32(descriptor + 4) != entry.compressedSize || at32(descriptor + 8) != entry.expandedSize) {
            corrupted("ZIPデータ記述子のサイズの不一致");
        }
        return descriptor + size;
    }

    static void checkOverlaps(std::vector<Span>& spans) {
        std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        for (std::size_t i = 1; i < spans.size(); ++i) {
            if (spans[i].start < spans[i - 1].end) corrupted("重なり合うZIP項目");
        }
    }

    ByteView bytes_;
    std::int64_t length_;
    PackageLimits limits_;
    std::int64_t expandedTotal_ = 0;
};

// Raw inflate into a buffer of the declared size plus a guard byte, 64 KiB of
// output at a time, so an entry that lies about its size is caught without growth.
Bytes inflateInSteps(std::span<const std::uint8_t> payload, const PackageArchive::Entry& entry) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) corrupted("展開処理を開始できません");
    struct Release {
        z_stream* stream;
        ~Release() { inflateEnd(stream); }
    } release{&stream};

    Bytes output(static_cast<std::size_t>(entry.expandedSize) + 1);
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    for (;;) {
        Platform::checkCancellation();
        const std::size_t produced = stream.total_out;
        if (produced == output.size()) corrupted("展開後の長さの不一致: " + entry.path);
        const std::size_t consumedBefore = stream.total_in;
        stream.next_out = output.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min(inflateStep, output.size() - produced));
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) break;
        if (status != Z_OK || (stream.total_in == consumedBefore && stream.total_out == produced)) {
            corrupted("不正な圧縮データ: " + entry.path);
        }
    }
    if (static_cast<std::int64_t>(stream.total_out) != entry.expandedSize ||
        static_cast<std::int64_t>(stream.total_in) != entry.compressedSize) {
        corrupted("展開後の長さの不一致: " + entry.path);
    }
    output.pop_back();
    return output;
}

// Raw inflate at once into a buffer of the declared size, for a part too small to
// need checking for cancellation on the way: an entry that lies about its size
// overflows the buffer or leaves it short. It is laxer than zlib with a few malformed
// codes; a part damaged that way fails its CRC instead.
Bytes inflateWhole(std::span<const std::uint8_t> payload, const PackageArchive::Entry& entry) {
    Bytes output(static_cast<std::size_t>(entry.expandedSize));
    const Platform::Inflation inflation = Platform::inflateRaw(payload, output);
    if (inflation.outcome == Platform::InflationOutcome::damaged) corrupted("不正な圧縮データ: " + entry.path);
    if (inflation.outcome == Platform::InflationOutcome::overflowed || inflation.produced != output.size() ||
        static_cast<std::int64_t>(inflation.consumed) != entry.compressedSize) {
        corrupted("展開後の長さの不一致: " + entry.path);
    }
    return output;
}

Bytes inflateEntry(std::span<const std::uint8_t> payload, const PackageArchive::Entry& entry) {
    if (!Platform::deflateCanReach(static_cast<std::int64_t>(payload.size()), entry.expandedSize)) {
        corrupted("展開後の長さが圧縮データを超えています: " + entry.path);
    }
    if (entry.expandedSize <= largestWholeInflation) return inflateWhole(payload, entry);
    return inflateInSteps(payload, entry);
}

}  // namespace

PackageArchive::PackageArchive(std::shared_ptr<const Source> source, const PackageLimits& limits,
                               const std::function<void(std::size_t)>& entriesFound)
    : source_(std::move(source)) {
    Platform::checkCancellation();
    if (limits.maxEntries < 1 || limits.maxExpandedBytes < 0 || limits.maxPartBytes < 0) {
        throw SlideError::limitExceeded("上限値が不正です");
    }
    auto index = std::make_shared<Index>();
    DirectoryReader(*source_, limits).readInto(index->entries, index->paths, entriesFound);
    // What the walk read is what the file held when it was opened.
    if (!source_->isUnchanged()) fileChanged();
    index_ = std::move(index);
}

PackageArchive::PackageArchive(SharedBytes data, const PackageLimits& limits)
    : PackageArchive(std::make_shared<const Source>(std::move(data)), limits) {}

PackageArchive::PackageArchive(std::span<const std::uint8_t> data, const PackageLimits& limits)
    : PackageArchive(std::make_shared<const Bytes>(data.begin(), data.end()), limits) {}

PackageArchive::PackageArchive(Platform::UnchangedFile file, const PackageLimits& limits,
                               const std::function<void(std::size_t)>& entriesFound)
    : PackageArchive(std::make_shared<const Source>(std::move(file)), limits, entriesFound) {}

SharedBytes PackageArchive::data() const {
    return source_->whole();
}

bool PackageArchive::readsInPlace() const noexcept {
    return source_->memory() == nullptr;
}

const PackageArchive::Entry& PackageArchive::entry(std::string_view path) const {
    const auto found = index_->entries.find(CanonicalText(path));
    if (found == index_->entries.end()) throw SlideError::missingPart(std::string(path));
    return found->second;
}

std::span<const std::uint8_t> PackageArchive::payload(const Entry& entry, Bytes& buffer) const {
    const auto start = static_cast<std::size_t>(entry.payloadStart);
    const auto size = static_cast<std::size_t>(entry.compressedSize);
    if (const Bytes* memory = source_->memory()) return std::span<const std::uint8_t>(*memory).subspan(start, size);
    // The size was checked against the file when it was opened: it ends before the directory.
    buffer.resize(size);
    source_->read(entry.payloadStart, buffer);
    return buffer;
}

void PackageArchive::failChecksum(const Entry& entry) const {
    // Bytes read in place that do not match were changed since the file was opened.
    if (!source_->isUnchanged()) fileChanged();
    corrupted("CRCの不一致: " + entry.path);
}

Bytes PackageArchive::read(std::string_view path) const {
    Platform::checkCancellation();
    const Entry& found = entry(path);
    Bytes buffer;
    const std::span<const std::uint8_t> stored = payload(found, buffer);
    Bytes content;
    try {
        if (found.method != 0) {
            content = inflateEntry(stored, found);
        } else {
            // A stored part read from the file is already in the buffer: a picture's bytes
            // are not copied a second time.
            content = buffer.empty() ? Bytes(stored.begin(), stored.end()) : std::move(buffer);
        }
    } catch (const SlideError&) {
        if (!source_->isUnchanged()) fileChanged();
        throw;
    }
    if (Checksum::crc(content) != found.crc) failChecksum(found);
    return content;
}

Bytes PackageArchive::compressedBytes(std::string_view path) const {
    Platform::checkCancellation();
    Bytes buffer;
    const std::span<const std::uint8_t> stored = payload(entry(path), buffer);
    if (!readsInPlace()) return Bytes(stored.begin(), stored.end());
    if (!source_->isUnchanged()) fileChanged();
    return buffer;
}

}  // namespace SlideCore
