// The sub-fonts of a CID-keyed CFF font, read from fonts built here: which sub-font
// draws each glyph, which subroutine sets are large, and fonts whose structures do
// not read soundly, which leave drawing faces keeping everything.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <Platform/BigEndian.hpp>

#include "Text/CFFSubfonts.hpp"
#include "Text/FontFile.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t glyphCount = 10;
constexpr std::uint32_t secondSubfontStart = 6;

// A DICT integer in its five-byte form, so offsets can be written before they are known.
Bytes dictNumber(std::uint32_t value) {
    Bytes bytes{29};
    Platform::BigEndian::append32(bytes, value);
    return bytes;
}

Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// An INDEX of the items, with four-byte offsets.
Bytes indexOf(const std::vector<Bytes>& items) {
    Bytes bytes;
    Platform::BigEndian::append16(bytes, static_cast<std::uint16_t>(items.size()));
    if (items.empty()) return bytes;
    bytes.push_back(4);
    std::uint32_t offset = 1;
    Platform::BigEndian::append32(bytes, offset);
    for (const Bytes& item : items)
        Platform::BigEndian::append32(bytes, offset += static_cast<std::uint32_t>(item.size()));
    for (const Bytes& item : items) bytes.insert(bytes.end(), item.begin(), item.end());
    return bytes;
}

// A CID-keyed CFF table of ten glyphs in two sub-fonts, glyphs 0-5 in the first,
// whose local subroutines are one byte, and 6-9 in the second, whose subroutines
// hold 70,000 bytes; with where its parts lie, for the cases to damage them.
struct BuiltCFF {
    Bytes table;
    std::size_t topDict = 0;
    std::size_t fontDicts = 0;
    std::size_t select = 0;
    std::size_t largeSubroutines = 0;
    std::size_t smallSubroutines = 0;
    std::size_t privateDicts = 0;
};

BuiltCFF builtCFF(bool subfontsShareTheLargeSet = false) {
    constexpr std::size_t largeBytes = 70'000;
    BuiltCFF built;
    const Bytes header{1, 0, 4, 4};
    const Bytes names = indexOf({{'A'}});
    // ROS, then CharStrings, FDArray and FDSelect with offsets filled in below.
    const Bytes topDict = Bytes{139, 139, 139, 12, 30} + dictNumber(0) + Bytes{17} + dictNumber(0) + Bytes{12, 36} +
                          dictNumber(0) + Bytes{12, 37};
    const std::size_t topIndexBytes = indexOf({topDict}).size();
    const Bytes strings = indexOf({});
    const Bytes globalSubroutines = indexOf({});
    const Bytes charStrings = indexOf(std::vector<Bytes>(glyphCount, Bytes{14}));
    const std::size_t charStringsAt =
        header.size() + names.size() + topIndexBytes + strings.size() + globalSubroutines.size();
    // Private DICTs are 6 bytes: Subrs right after both of them.
    const std::size_t fontDictIndexBytes = indexOf({Bytes(11), Bytes(11)}).size();
    const std::size_t fontDictsAt = charStringsAt + charStrings.size();
    const std::size_t privateAt = fontDictsAt + fontDictIndexBytes;
    const std::size_t smallAt = privateAt + 12;
    const Bytes small = indexOf({{11}});
    const std::size_t largeAt = smallAt + small.size();
    const Bytes large = indexOf({Bytes(largeBytes, 11)});
    const std::size_t selectAt = largeAt + large.size();

    const auto fontDict = [&](std::size_t privateDict) {
        return dictNumber(6) + dictNumber(static_cast<std::uint32_t>(privateAt + 6 * privateDict)) + Bytes{18};
    };
    const auto privateDict = [&](std::size_t own, std::size_t subroutines) {
        return dictNumber(static_cast<std::uint32_t>(subroutines - (privateAt + 6 * own))) + Bytes{19};
    };
    const Bytes top = Bytes{139, 139, 139, 12, 30} + dictNumber(static_cast<std::uint32_t>(charStringsAt)) + Bytes{17} +
                      dictNumber(static_cast<std::uint32_t>(fontDictsAt)) + Bytes{12, 36} +
                      dictNumber(static_cast<std::uint32_t>(selectAt)) + Bytes{12, 37};
    Bytes select{3};
    Platform::BigEndian::append16(select, 2);
    Platform::BigEndian::append16(select, 0);
    select.push_back(0);
    Platform::BigEndian::append16(select, secondSubfontStart);
    select.push_back(1);
    Platform::BigEndian::append16(select, glyphCount);

    built.table = header + names + indexOf({top}) + strings + globalSubroutines + charStrings +
                  indexOf({fontDict(0), fontDict(1)}) + privateDict(0, subfontsShareTheLargeSet ? largeAt : smallAt) +
                  privateDict(1, largeAt) + small + large + select;
    built.topDict = header.size() + names.size() + topIndexBytes - top.size();
    built.fontDicts = fontDictsAt;
    built.select = selectAt;
    built.largeSubroutines = largeAt;
    built.smallSubroutines = smallAt;
    built.privateDicts = privateAt;
    return built;
}

// The CFF table as the one table of an OpenType file.
Bytes openTypeFile(const Bytes& table) {
    // One table; its record: tag, checksum, offset, length.
    Bytes file{'O', 'T', 'T', 'O', 0, 1, 0, 16, 0, 0, 0, 0, 'C', 'F', 'F', ' ', 0, 0, 0, 0};
    Platform::BigEndian::append32(file, 28);
    Platform::BigEndian::append32(file, static_cast<std::uint32_t>(table.size()));
    return file + table;
}

class CFFSubfontsTest : public testing::Test {
protected:
    std::optional<CFFSubfonts> read(const Bytes& file) {
        {
            std::ofstream out(path_, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
        FontFile font(path_.string());
        return CFFSubfonts::read(font, 0);
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("cff-subfonts-" + std::to_string(::getpid()) + ".otf");
};

TEST_F(CFFSubfontsTest, TellsEachGlyphsSubfontAndTheLargeSubroutineSets) {
    const BuiltCFF built = builtCFF();
    const std::optional<CFFSubfonts> subfonts = read(openTypeFile(built.table));
    ASSERT_TRUE(subfonts);
    for (std::uint32_t glyph = 0; glyph < glyphCount; ++glyph) {
        EXPECT_EQ(subfonts->subfontOf(glyph), glyph < secondSubfontStart ? 0u : 1u) << glyph;
    }
    EXPECT_EQ(subfonts->subfontOf(glyphCount), std::nullopt);
    ASSERT_EQ(subfonts->largeSubroutines().size(), 1u);
    EXPECT_EQ(subfonts->largeSubroutines()[0].subfonts, std::vector<unsigned>{1});
    EXPECT_EQ(subfonts->largeSubroutines()[0].offset, 28 + built.largeSubroutines);
    EXPECT_EQ(subfonts->largeSubroutinesFor(std::vector<std::uint32_t>{0, 5}), 0u);
    EXPECT_EQ(subfonts->largeSubroutinesFor(std::vector<std::uint32_t>{0, 6}), 1u);
    EXPECT_EQ(subfonts->largeSubroutinesFor(std::vector<std::uint32_t>{glyphCount}), 1u);

    // Sub-fonts sharing the large set are both its users.
    const std::optional<CFFSubfonts> sharing = read(openTypeFile(builtCFF(true).table));
    ASSERT_TRUE(sharing);
    ASSERT_EQ(sharing->largeSubroutines().size(), 1u);
    EXPECT_EQ(sharing->largeSubroutines()[0].subfonts, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(sharing->largeSubroutinesFor(std::vector<std::uint32_t>{0}), 1u);
}

// Whatever is damaged, nothing is left out: drawing faces then keep everything.
TEST_F(CFFSubfontsTest, FontsThatDoNotReadSoundlyLeaveOutNothing) {
    const BuiltCFF built = builtCFF();
    struct Case {
        std::string what;
        std::function<void(Bytes&)> damage;
    };
    using Platform::BigEndian::put16;
    const std::vector<Case> cases{
        {"not CID-keyed", [&](Bytes& table) { table[built.topDict + 4] = 31; }},
        {"a select format of its own", [&](Bytes& table) { table[built.select] = 2; }},
        {"ranges not from the first glyph", [&](Bytes& table) { put16(table, built.select + 3, 1); }},
        {"ranges out of order", [&](Bytes& table) { put16(table, built.select + 6, 0); }},
        {"a sentinel short of the glyphs", [&](Bytes& table) { put16(table, built.select + 9, glyphCount - 1); }},
        {"a sentinel past the glyphs", [&](Bytes& table) { put16(table, built.select + 9, glyphCount + 1); }},
        {"a sub-font that does not exist", [&](Bytes& table) { table[built.select + 8] = 2; }},
        {"subroutines whose offsets run past the table",
         [&](Bytes& table) { table[built.largeSubroutines + 7] = 0x7F; }},
        {"subroutines with no offset size", [&](Bytes& table) { table[built.largeSubroutines + 2] = 0; }},
        {"a private DICT past the table", [&](Bytes& table) { table[built.fontDicts + 3 + 12 + 6] = 0x7F; }},
        {"a private DICT cut in an operand", [&](Bytes& table) { table[built.privateDicts + 5] = 29; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Bytes table = built.table;
        test.damage(table);
        const std::optional<CFFSubfonts> subfonts = read(openTypeFile(table));
        EXPECT_TRUE(!subfonts || subfonts->largeSubroutines().empty());
    }
    // Cut anywhere, the table reads as nothing.
    for (std::size_t length = 0; length < built.table.size(); length += length < 400 ? 1 : 4096) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(read(openTypeFile(Bytes(built.table.begin(), built.table.begin() + static_cast<long>(length)))));
    }
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
