#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <climits>
#include <stdexcept>

#include <zlib.h>

namespace OOXMLTestSupport {

Bytes toBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string toString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes deflateRaw(const Bytes& input) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    Bytes out(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

std::uint32_t crc32(const Bytes& bytes) {
    return static_cast<std::uint32_t>(::crc32_z(::crc32_z(0, Z_NULL, 0), bytes.data(), bytes.size()));
}

void appendU16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void appendU32(Bytes& out, std::uint32_t value) {
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

void appendU64(Bytes& out, std::uint64_t value) {
    appendU32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    appendU32(out, static_cast<std::uint32_t>(value >> 32));
}

Bytes extraBlock(std::uint16_t id, const Bytes& data) {
    Bytes out;
    appendU16(out, id);
    appendU16(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes zip64ExtraBlock(std::optional<std::uint64_t> uncompressedSize, std::optional<std::uint64_t> compressedSize,
                      std::optional<std::uint64_t> localHeaderOffset) {
    Bytes data;
    for (const auto& value : {uncompressedSize, compressedSize, localHeaderOffset})
        if (value) appendU64(data, *value);
    return extraBlock(0x0001, data);
}

PackageBuilder& PackageBuilder::add(std::string name, std::string_view content) {
    EntrySpec entry;
    entry.name = std::move(name);
    entry.content = toBytes(content);
    return add(std::move(entry));
}

PackageBuilder& PackageBuilder::addStored(std::string name, std::string_view content) {
    EntrySpec entry;
    entry.name = std::move(name);
    entry.content = toBytes(content);
    entry.method = 0;
    return add(std::move(entry));
}

PackageBuilder& PackageBuilder::add(EntrySpec entry) {
    entries_.push_back(std::move(entry));
    return *this;
}

PackageBuilder& PackageBuilder::leadingBytes(Bytes bytes) {
    leading_ = std::move(bytes);
    return *this;
}

PackageBuilder& PackageBuilder::comment(Bytes bytes) {
    comment_ = std::move(bytes);
    return *this;
}

PackageBuilder& PackageBuilder::trailingBytes(Bytes bytes) {
    trailing_ = std::move(bytes);
    return *this;
}

PackageBuilder& PackageBuilder::endRecord(EndRecord values) {
    end_ = values;
    return *this;
}

PackageBuilder& PackageBuilder::zip64() {
    return zip64(Zip64End{});
}

PackageBuilder& PackageBuilder::zip64(Zip64End values) {
    zip64_ = values;
    return *this;
}

namespace {

constexpr std::uint32_t marker = 0xFFFFFFFF;

struct Written {
    Bytes nameBytes;
    Bytes payload;
    std::uint32_t crc;
    std::uint16_t flag;
    std::uint64_t offset;
};

Written writeLocal(Bytes& out, const EntrySpec& entry) {
    Written written;
    written.nameBytes = entry.rawName ? *entry.rawName : toBytes(entry.name);
    written.payload = entry.payload ? *entry.payload : entry.method == 8 ? deflateRaw(entry.content) : entry.content;
    written.crc = entry.crc.value_or(crc32(entry.content));
    written.flag = entry.descriptor == EntrySpec::Descriptor::none ? entry.flag : (entry.flag | 0x0008);
    written.offset = out.size();

    const bool streamed = entry.descriptor != EntrySpec::Descriptor::none;
    Bytes extra;
    if (entry.zip64) extra = zip64ExtraBlock(entry.content.size(), written.payload.size(), std::nullopt);
    extra.insert(extra.end(), entry.localExtra.begin(), entry.localExtra.end());

    appendU32(out, entry.localSignature.value_or(0x04034B50));
    appendU16(out, entry.versionNeeded);
    appendU16(out, written.flag);
    appendU16(out, entry.method);
    appendU16(out, entry.modTime);
    appendU16(out, entry.modDate);
    appendU32(out, streamed ? 0 : written.crc);
    appendU32(out, streamed ? 0 : entry.zip64 ? marker : static_cast<std::uint32_t>(written.payload.size()));
    appendU32(out, streamed ? 0 : entry.zip64 ? marker : static_cast<std::uint32_t>(entry.content.size()));
    appendU16(out, static_cast<std::uint32_t>(written.nameBytes.size()));
    appendU16(out, static_cast<std::uint32_t>(extra.size()));
    out.insert(out.end(), written.nameBytes.begin(), written.nameBytes.end());
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), written.payload.begin(), written.payload.end());

    if (streamed) {
        if (entry.descriptor == EntrySpec::Descriptor::withSignature) appendU32(out, 0x08074B50);
        appendU32(out, written.crc);
        appendU32(out, static_cast<std::uint32_t>(written.payload.size()));
        appendU32(out, static_cast<std::uint32_t>(entry.content.size()));
    }
    out.insert(out.end(), entry.gapAfter.begin(), entry.gapAfter.end());
    return written;
}

void writeCentral(Bytes& out, const EntrySpec& entry, const Written& written) {
    Bytes extra;
    if (entry.zip64) extra = zip64ExtraBlock(entry.content.size(), written.payload.size(), written.offset);
    extra.insert(extra.end(), entry.centralExtra.begin(), entry.centralExtra.end());

    appendU32(out, 0x02014B50);
    appendU16(out, entry.versionMadeBy);
    appendU16(out, entry.versionNeeded);
    appendU16(out, written.flag);
    appendU16(out, entry.centralMethod.value_or(entry.method));
    appendU16(out, entry.modTime);
    appendU16(out, entry.modDate);
    appendU32(out, written.crc);
    appendU32(out,
              entry.compressedSize.value_or(entry.zip64 ? marker : static_cast<std::uint32_t>(written.payload.size())));
    appendU32(out,
              entry.uncompressedSize.value_or(entry.zip64 ? marker : static_cast<std::uint32_t>(entry.content.size())));
    appendU16(out, static_cast<std::uint32_t>(written.nameBytes.size()));
    appendU16(out, static_cast<std::uint32_t>(extra.size()));
    appendU16(out, static_cast<std::uint32_t>(entry.comment.size()));
    appendU16(out, 0);
    appendU16(out, entry.internalAttributes);
    appendU32(out, entry.externalAttributes);
    appendU32(out, entry.localHeaderOffset.value_or(entry.zip64 ? marker : static_cast<std::uint32_t>(written.offset)));
    out.insert(out.end(), written.nameBytes.begin(), written.nameBytes.end());
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), entry.comment.begin(), entry.comment.end());
}

}  // namespace

Bytes PackageBuilder::build() const {
    Bytes out = leading_;
    std::vector<Written> written;
    for (const auto& entry : entries_) written.push_back(writeLocal(out, entry));

    const std::uint64_t directoryOffset = out.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) writeCentral(out, entries_[i], written[i]);
    const std::uint64_t directorySize = out.size() - directoryOffset;

    if (zip64_) {
        const std::uint64_t recordOffset = out.size();
        appendU32(out, 0x06064B50);
        appendU64(out, 44);
        appendU16(out, 45);
        appendU16(out, 45);
        appendU32(out, 0);
        appendU32(out, 0);
        appendU64(out, zip64_->entryCount.value_or(entries_.size()));
        appendU64(out, zip64_->entryCount.value_or(entries_.size()));
        appendU64(out, zip64_->directorySize.value_or(directorySize));
        appendU64(out, zip64_->directoryOffset.value_or(directoryOffset));
        if (!zip64_->omitLocator) {
            appendU32(out, 0x07064B50);
            appendU32(out, 0);
            appendU64(out, zip64_->recordOffset.value_or(recordOffset));
            appendU32(out, 1);
        }
    }

    const bool markers = zip64_.has_value();
    appendU32(out, 0x06054B50);
    appendU16(out, 0);
    appendU16(out, 0);
    const std::uint16_t count =
        end_.entryCount.value_or(markers ? 0xFFFF : static_cast<std::uint16_t>(entries_.size()));
    appendU16(out, count);
    appendU16(out, count);
    appendU32(out, end_.directorySize.value_or(markers ? marker : static_cast<std::uint32_t>(directorySize)));
    appendU32(out, end_.directoryOffset.value_or(markers ? marker : static_cast<std::uint32_t>(directoryOffset)));
    appendU16(out, end_.commentLength.value_or(static_cast<std::uint16_t>(comment_.size())));
    out.insert(out.end(), comment_.begin(), comment_.end());
    out.insert(out.end(), trailing_.begin(), trailing_.end());
    return out;
}

}  // namespace OOXMLTestSupport
