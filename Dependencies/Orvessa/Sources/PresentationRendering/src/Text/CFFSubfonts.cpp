/*
 * Reads the CFF table of a CID-keyed font to learn which sub-font draws each glyph and which large
 * sets of local subroutines could be left out. read follows the structures from the header through
 * the Top DICT to each sub-font's DICTs and the glyph selection, and gives no result once a needed
 * one fails to parse. Offsets are relative to the table until a large set is stored, when they
 * become file offsets. The query methods then work from the stored ranges and bit masks, without
 * the file.
 */
#include "CFFSubfonts.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include <Platform/BigEndian.hpp>

namespace Orvessa::PresentationRendering {

namespace {

// Structures are read whole only up to this size: a DICT is a few hundred bytes.
constexpr std::size_t largestDictBytes = 64 * 1024;
// FDSelect gives each glyph's sub-font in one byte.
constexpr std::uint32_t mostSubfonts = 256;
// A DICT operand stack holds at most this many values.
constexpr std::size_t mostOperands = 48;

// Reads within the CFF table: every read past its end, or short, fails.
class TableReader {
public:
    // Keeps a reference to the file, which must outlive the reader.
    TableReader(FontFile& file, std::size_t base, std::size_t length) : file_(file), base_(base), length_(length) {}

    std::size_t base() const { return base_; }
    std::size_t length() const { return length_; }

    std::optional<std::vector<std::uint8_t>> bytes(std::size_t at, std::size_t count) const {
        // Written as a subtraction so that a large count cannot overflow the sum. Reading 0 bytes
        // exactly at the end succeeds.
        if (at > length_ || count > length_ - at) return std::nullopt;
        std::vector<std::uint8_t> read(count);
        if (count > 0 && file_.read(base_ + at, read.data(), count) != count) return std::nullopt;
        return read;
    }

    // A big-endian number of 1 to 4 bytes.
    std::optional<std::uint32_t> number(std::size_t at, unsigned size) const {
        const std::optional<std::vector<std::uint8_t>> read = bytes(at, size);
        if (!read) return std::nullopt;
        std::uint32_t value = 0;
        // The most significant byte comes first: 01 02 gives 258.
        for (std::uint8_t byte : *read) value = value << 8 | byte;
        return value;
    }

private:
    FontFile& file_;
    std::size_t base_;
    std::size_t length_;
};

// An INDEX: a count, an offset size, count + 1 offsets and the data they point into.
struct Index {
    std::size_t start = 0;
    std::uint32_t count = 0;
    unsigned offsetSize = 0;
    std::size_t end = 0;  // just past its data

    // The count takes two bytes and the offset size one.
    std::size_t offsetsStart() const { return start + 3; }
    // Offsets count from the byte before the data.
    std::size_t dataBase() const { return offsetsStart() + std::size_t{count + 1} * offsetSize - 1; }
    // With start 100, count 2 and one-byte offsets, the offsets lie at 103 to 105 and dataBase is
    // 105. A last offset of 11 puts the end at 116, which makes 10 bytes of data. An empty INDEX
    // has no offsets, so the formula does not apply to it.
    std::size_t dataBytes() const { return count == 0 ? 0 : end - dataBase() - 1; }
};

// Checks only the first and last offsets, which are enough to find the end; element checks the
// ones it uses.
std::optional<Index> readIndex(const TableReader& table, std::size_t at) {
    const std::optional<std::uint32_t> count = table.number(at, 2);
    if (!count) return std::nullopt;
    // An empty INDEX is nothing but its two-byte count, so it ends at once.
    Index index{at, *count, 0, at + 2};
    if (*count == 0) return index;
    const std::optional<std::uint32_t> offsetSize = table.number(at + 2, 1);
    if (!offsetSize || *offsetSize < 1 || *offsetSize > 4) return std::nullopt;
    index.offsetSize = *offsetSize;
    const std::optional<std::uint32_t> first = table.number(index.offsetsStart(), index.offsetSize);
    const std::optional<std::uint32_t> last =
        table.number(index.offsetsStart() + std::size_t{*count} * index.offsetSize, index.offsetSize);
    if (!first || !last || *first != 1 || *last < 1) return std::nullopt;
    index.end = index.dataBase() + *last;
    if (index.end > table.length()) return std::nullopt;
    return index;
}

// The bytes of one element of an INDEX.
std::optional<std::vector<std::uint8_t>> element(const TableReader& table, const Index& index, std::uint32_t which) {
    if (which >= index.count) return std::nullopt;
    const std::size_t at = index.offsetsStart() + std::size_t{which} * index.offsetSize;
    const std::optional<std::uint32_t> begin = table.number(at, index.offsetSize);
    const std::optional<std::uint32_t> end = table.number(at + index.offsetSize, index.offsetSize);
    // The order is tested before the subtraction, which would wrap around for unsigned values.
    if (!begin || !end || *end < *begin || *end - *begin > largestDictBytes) return std::nullopt;
    // The element must end within its own INDEX, not merely within the table.
    if (index.dataBase() + *end > index.end) return std::nullopt;
    return table.bytes(index.dataBase() + *begin, *end - *begin);
}

// A DICT's operators (an escaped one as 1200 + its second byte) and their integer
// operands; a real operand reads as 0, as none of those needed here is real.
using Dict = std::map<int, std::vector<std::int64_t>>;

// Operands come before their operator, so they are collected until one arrives and then stored
// under it.
std::optional<Dict> parseDict(const std::vector<std::uint8_t>& bytes) {
    Dict dict;
    std::vector<std::int64_t> operands;
    std::size_t at = 0;
    // `at` never passes the end, so the subtraction cannot wrap.
    const auto has = [&](std::size_t count) { return bytes.size() - at >= count; };
    while (at < bytes.size()) {
        const int b0 = bytes[at++];
        // Bytes up to 21 are operators. 12 is the escape: 12 followed by 30 becomes key 1230.
        if (b0 <= 21) {
            int key = b0;
            if (b0 == 12) {
                if (!has(1)) return std::nullopt;
                key = 1200 + bytes[at++];
            }
            // A repeated operator replaces the earlier operands. The clear gives the moved-from
            // vector a known state before it is reused.
            dict[key] = std::move(operands);
            operands.clear();
            continue;
        }
        if (operands.size() == mostOperands) return std::nullopt;
        if (b0 == 28) {
            if (!has(2)) return std::nullopt;
            operands.push_back(Platform::BigEndian::i16(bytes, at));
            at += 2;
        } else if (b0 == 29) {
            if (!has(4)) return std::nullopt;
            // The cast to 32 signed bits keeps negative values: FF FF FF FF is -1.
            operands.push_back(static_cast<std::int32_t>(Platform::BigEndian::u32(bytes, at)));
            at += 4;
        } else if (b0 == 30) {
            // A real: nibbles up to the one that ends it.
            bool ended = false;
            while (!ended && at < bytes.size()) {
                const std::uint8_t nibbles = bytes[at++];
                ended = (nibbles >> 4) == 0xF || (nibbles & 0xF) == 0xF;
            }
            if (!ended) return std::nullopt;
            // The 0 holds the place, so operands after it keep their positions.
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            // One byte covers -107 to 107, with 139 standing for 0.
            operands.push_back(b0 - 139);
        } else if (b0 >= 247 && b0 <= 254) {
            if (!has(1)) return std::nullopt;
            // Two bytes cover 108 to 1131 and the same negative range: 247 0 is 108, 250 255 is 3
            // * 256 + 255 + 108 = 1131, and 251 0 is -108.
            const int magnitude = (b0 <= 250 ? b0 - 247 : b0 - 251) * 256 + bytes[at++] + 108;
            operands.push_back(b0 <= 250 ? magnitude : -magnitude);
        } else {
            return std::nullopt;  // reserved
        }
    }
    // Operands left without an operator are dropped.
    return dict;
}

// The operand at `position` of `key` if it is there and not negative.
std::optional<std::size_t> operand(const Dict& dict, int key, std::size_t position) {
    const auto found = dict.find(key);
    if (found == dict.end() || found->second.size() <= position || found->second[position] < 0) return std::nullopt;
    return static_cast<std::size_t>(found->second[position]);
}

// The end is exclusive, so spans that merely touch, such as 0 to 10 and 10 to 20, do not overlap.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool overlaps(const Span& other) const { return begin < other.end && other.begin < end; }
};

}  // namespace

std::optional<CFFSubfonts> CFFSubfonts::read(FontFile& file, unsigned index) {
    const std::optional<FontFile::TableRange> range = file.tableRange(index, HB_TAG('C', 'F', 'F', ' '));
    if (!range) return std::nullopt;
    const TableReader table(file, range->offset, range->length);

    // The header, then the Name, Top DICT, String and global subroutine INDEXes in turn.
    const std::optional<std::uint32_t> major = table.number(0, 1);
    const std::optional<std::uint32_t> headerSize = table.number(2, 1);
    // An absent major version also differs from 1, so a failed read ends here too.
    if (major != 1u || !headerSize || *headerSize < 4) return std::nullopt;
    // Nothing points at these four INDEXes; each starts where the one before ends, so all must be
    // read to find the last one's end.
    const std::optional<Index> names = readIndex(table, *headerSize);
    const std::optional<Index> topDicts = names ? readIndex(table, names->end) : std::nullopt;
    const std::optional<Index> strings = topDicts ? readIndex(table, topDicts->end) : std::nullopt;
    const std::optional<Index> globalSubroutines = strings ? readIndex(table, strings->end) : std::nullopt;
    if (!globalSubroutines || topDicts->count == 0) return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> topBytes = element(table, *topDicts, 0);
    const std::optional<Dict> top = topBytes ? parseDict(*topBytes) : std::nullopt;
    // Only a CID-keyed font has sub-fonts.
    if (!top || !top->contains(1230)) return std::nullopt;
    // These three operands are offsets from the start of the table, which is how TableReader takes
    // them.
    const std::optional<std::size_t> charStringsAt = operand(*top, 17, 0);
    const std::optional<std::size_t> subfontsAt = operand(*top, 1236, 0);
    const std::optional<std::size_t> selectAt = operand(*top, 1237, 0);
    if (!charStringsAt || !subfontsAt || !selectAt) return std::nullopt;
    const std::optional<Index> charStrings = readIndex(table, *charStringsAt);
    const std::optional<Index> subfonts = readIndex(table, *subfontsAt);
    if (!charStrings || !subfonts || charStrings->count == 0 || subfonts->count == 0 ||
        subfonts->count > mostSubfonts) {
        return std::nullopt;
    }

    CFFSubfonts read;
    // There is one charstring per glyph, so this count is the number of glyphs.
    read.glyphCount_ = charStrings->count;
    // Everything but the local subroutines, which no subroutine set to be left out may touch.
    std::vector<Span> kept{
        {0, globalSubroutines->end}, {charStrings->start, charStrings->end}, {subfonts->start, subfonts->end}};

    // Each sub-font's local subroutines, by where their INDEX lies: sub-fonts may share one.
    std::map<std::size_t, std::pair<Index, std::vector<unsigned>>> subroutineSets;
    for (std::uint32_t subfont = 0; subfont < subfonts->count; ++subfont) {
        const std::optional<std::vector<std::uint8_t>> fontDict = element(table, *subfonts, subfont);
        const std::optional<Dict> dict = fontDict ? parseDict(*fontDict) : std::nullopt;
        if (!dict) return std::nullopt;
        // Operator 18 holds the size first and then the offset of the Private DICT.
        const std::optional<std::size_t> privateSize = operand(*dict, 18, 0);
        const std::optional<std::size_t> privateAt = operand(*dict, 18, 1);
        // Without a Private DICT a sub-font has no local subroutines to leave out, which is not an
        // error.
        if (!privateSize || !privateAt) continue;
        if (*privateSize > largestDictBytes) return std::nullopt;
        const std::optional<std::vector<std::uint8_t>> privateBytes = table.bytes(*privateAt, *privateSize);
        const std::optional<Dict> privateDict = privateBytes ? parseDict(*privateBytes) : std::nullopt;
        if (!privateDict) return std::nullopt;
        kept.push_back({*privateAt, *privateAt + *privateSize});
        const std::optional<std::size_t> subroutinesAt = operand(*privateDict, 19, 0);
        if (!subroutinesAt) continue;
        // This offset counts from the Private DICT, not from the table: a DICT at 5000 with the
        // operand 60 puts the INDEX at 5060.
        const std::optional<Index> subroutines = readIndex(table, *privateAt + *subroutinesAt);
        if (!subroutines) return std::nullopt;
        // A second sub-font pointing at the same INDEX finds the entry already there and only adds
        // its number.
        auto& set = subroutineSets.try_emplace(subroutines->start, *subroutines, std::vector<unsigned>{}).first->second;
        set.second.push_back(subfont);
    }

    // FDSelect: the sub-font of every glyph, as one byte each or as ranges.
    const std::optional<std::uint32_t> format = table.number(*selectAt, 1);
    if (format == 0u) {
        const std::optional<std::vector<std::uint8_t>> each = table.bytes(*selectAt + 1, read.glyphCount_);
        if (!each) return std::nullopt;
        // Equal neighbours collapse into one range: bytes 0 0 1 1 0 give ranges starting at glyphs
        // 0, 2 and 4.
        for (std::uint32_t glyph = 0; glyph < read.glyphCount_; ++glyph) {
            if (read.ranges_.empty() || read.ranges_.back().subfont != (*each)[glyph])
                read.ranges_.push_back({glyph, (*each)[glyph]});
        }
        kept.push_back({*selectAt, *selectAt + 1 + read.glyphCount_});
    } else if (format == 3u) {
        const std::optional<std::uint32_t> rangeCount = table.number(*selectAt + 1, 2);
        if (!rangeCount || *rangeCount == 0) return std::nullopt;
        // Each record is a two-byte first glyph and a one-byte sub-font, and a closing two-byte
        // glyph number follows the last: 2 ranges take 8 bytes.
        const std::optional<std::vector<std::uint8_t>> records =
            table.bytes(*selectAt + 3, std::size_t{*rangeCount} * 3 + 2);
        if (!records) return std::nullopt;
        for (std::uint32_t record = 0; record < *rangeCount; ++record) {
            const std::size_t at = std::size_t{record} * 3;
            const std::uint32_t first = Platform::BigEndian::u16(*records, at);
            // The first range must start at glyph 0 and the others must strictly rise. The binary
            // search in subfontOf depends on both.
            if (read.ranges_.empty() ? first != 0 : first <= read.ranges_.back().firstGlyph) return std::nullopt;
            read.ranges_.push_back({first, (*records)[at + 2]});
        }
        // The closing number must equal the glyph count, so the last range ends exactly with the
        // font's glyphs.
        if (Platform::BigEndian::u16(*records, std::size_t{*rangeCount} * 3) != read.glyphCount_) return std::nullopt;
        if (read.ranges_.back().firstGlyph >= read.glyphCount_) return std::nullopt;
        kept.push_back({*selectAt, *selectAt + 3 + records->size()});
    } else {
        return std::nullopt;
    }
    // Sub-font numbers later index setsOfSubfont_ without a check, so one out of range is refused
    // here.
    for (const Range& glyphs : read.ranges_) {
        if (glyphs.subfont >= subfonts->count) return std::nullopt;
    }

    // The large sets, each clear of every other structure and of the other sets.
    read.setsOfSubfont_.assign(subfonts->count, 0);
    std::vector<Span> sets;
    // Small sets are listed too, since a large set may not overlap them either.
    for (const auto& [at, set] : subroutineSets) sets.push_back({set.first.start, set.first.end});
    for (const auto& [at, set] : subroutineSets) {
        const Index& subroutines = set.first;
        if (subroutines.dataBytes() < largeSubroutineBytes) continue;
        const Span span{subroutines.start, subroutines.end};
        const auto overlapping = [&](const Span& other) { return span.overlaps(other); };
        // Every large span overlaps its own entry in the list, so a count of exactly 1 means it
        // meets no other set.
        if (std::any_of(kept.begin(), kept.end(), overlapping) ||
            std::count_if(sets.begin(), sets.end(), overlapping) != 1)
            continue;
        // A mask has 32 bits. Sets beyond that get none and are therefore never offered for
        // leaving out.
        if (read.large_.size() == mostLargeSets) break;
        // The bit is the set's coming position in large_, so it must be taken before the push.
        for (unsigned subfont : set.second) read.setsOfSubfont_[subfont] |= std::uint32_t{1} << read.large_.size();
        // Adding the table's offset turns the position within the table into one within the file.
        read.large_.push_back({set.second, range->offset + subroutines.start});
    }
    return read;
}

std::optional<unsigned> CFFSubfonts::subfontOf(std::uint32_t glyph) const {
    if (glyph >= glyphCount_) return std::nullopt;
    // Finds the first range starting after the glyph and takes the one before. With ranges at 0, 2
    // and 4, glyph 3 falls in the one at 2. A range at 0 always exists, so stepping back is valid.
    const auto after =
        std::upper_bound(ranges_.begin(), ranges_.end(), glyph,
                         [](std::uint32_t wanted, const Range& range) { return wanted < range.firstGlyph; });
    return std::prev(after)->subfont;
}

std::uint32_t CFFSubfonts::allLargeSubroutines() const {
    // Shifting a 32-bit value by 32 is undefined, so the full mask is written out. Three sets give
    // binary 111, or 7.
    return large_.size() >= mostLargeSets ? ~std::uint32_t{0} : (std::uint32_t{1} << large_.size()) - 1;
}

std::uint32_t CFFSubfonts::largeSubroutinesFor(std::span<const std::uint32_t> glyphs) const {
    std::uint32_t sets = 0;
    for (std::uint32_t glyph : glyphs) {
        const std::optional<unsigned> subfont = subfontOf(glyph);
        // For an unknown glyph nothing can be ruled out, so every large set is reported as needed.
        // An empty list of glyphs needs none and gives 0.
        if (!subfont) return allLargeSubroutines();
        sets |= setsOfSubfont_[*subfont];
    }
    return sets;
}

}  // namespace Orvessa::PresentationRendering
