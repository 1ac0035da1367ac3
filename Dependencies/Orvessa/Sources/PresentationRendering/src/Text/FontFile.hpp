#pragma once
// A font file read where its faces need it, neither read whole nor mapped: a
// collection of CJK faces is tens of megabytes of which a slide needs a few
// tables and glyphs, and the pages of a mapped file come into memory in large
// blocks around every byte touched.
#include <hb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvessa::PresentationRendering {

class FontFile {
public:
    /// Throws std::runtime_error when the file cannot be opened.
    explicit FontFile(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    std::size_t size() const { return size_; }
    /// Up to `length` bytes from `offset`, fewer where the file ends; returns how many.
    /// Small reads come from the few blocks read last (see RecentBlocks).
    std::size_t read(std::size_t offset, std::uint8_t* buffer, std::size_t length) const;

    /// The table of the face at `index` (its place in a collection; a single font
    /// has one face whatever the index) as a new HarfBuzz reference, empty when the
    /// face has no such table. Faces of a collection that share a table share its bytes.
    hb_blob_t* table(unsigned index, hb_tag_t tag);
    /// Whether the face has a table with this tag, empty or not.
    bool hasTable(unsigned index, hb_tag_t tag);

    /// Where a table lies in the file.
    struct TableRange {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    /// Where the face's table with this tag lies, cut at the end of the file;
    /// absent when the face has no such table.
    std::optional<TableRange> tableRange(unsigned index, hb_tag_t tag);

    /// The bytes of a face's table directory (its header and table records) and
    /// where they lie in the file.
    struct DirectoryBytes {
        std::size_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    /// The directory of the face at `index` as it would read without the tables
    /// `leftOut`, the same length as stored; absent when it lies outside the file.
    std::optional<DirectoryBytes> directoryWithout(unsigned index, std::initializer_list<hb_tag_t> leftOut) const;

private:
    struct TableRecord {
        hb_tag_t tag = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // Both with the mutex held.
    const std::vector<TableRecord>& directory(unsigned index);
    std::optional<TableRecord> record(unsigned index, hb_tag_t tag);
    std::optional<TableRange> range(unsigned index, hb_tag_t tag);
    std::vector<TableRecord> readDirectory(unsigned index) const;
    std::optional<std::size_t> directoryOffset(unsigned index) const;
    std::optional<DirectoryBytes> directoryBytes(unsigned index) const;

    // The blocks of the file read last, for reads of a few hundred bytes: drawing text
    // asks for each glyph's outline on its own, near the glyphs asked for before, and a
    // system call for each costs more than the glyph. A few blocks, so that a file of
    // many megabytes holds kilobytes.
    struct RecentBlocks {
        static constexpr std::size_t blockBytes = 4096;
        static constexpr std::size_t count = 8;
        struct Block {
            std::size_t index = 0;
            std::size_t length = 0;  // short at the end of the file
            std::uint64_t lastUse = 0;
            std::array<std::uint8_t, blockBytes> bytes{};
        };
        std::mutex mutex;
        std::vector<Block> blocks;  // at most `count`
        std::uint64_t uses = 0;
    };
    std::size_t readFromFile(std::size_t offset, std::uint8_t* buffer, std::size_t length) const;
    // The block at `index`, read when it is not among the recent ones; none when unreadable.
    // With the blocks' mutex held.
    const RecentBlocks::Block* block(std::size_t index) const;

    int descriptor_ = -1;
    std::size_t size_ = 0;
    mutable RecentBlocks recent_;
    std::mutex mutex_;
    std::map<unsigned, std::vector<TableRecord>> directories_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, hb_blob_t*> tables_;
};

}  // namespace Orvessa::PresentationRendering
