// Reading a font file's bytes: small reads served from recently read blocks give
// exactly the file's bytes, across blocks and at its end, however many blocks
// they range over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Text/FontFile.hpp"

namespace Orvessa::PresentationRendering {
namespace {

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() / ("font-file-" + std::to_string(::getpid()) + ".bin");
        // 21 blocks of 4 KB and a short one: more than the recent blocks kept.
        bytes_.resize(21 * 4096 + 1000);
        for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
};

TEST_F(FontFileTest, ReadsGiveTheFilesBytesWhereverTheyFall) {
    FontFile file(path_.string());
    ASSERT_EQ(file.size(), bytes_.size());
    struct Read {
        std::size_t offset;
        std::size_t length;
    };
    std::vector<Read> reads{
        {0, 12},
        {4090, 12},                // across two blocks
        {8192, 4096},              // one whole block
        {100, 9000},               // more than a block, read at once
        {bytes_.size() - 10, 50},  // past the end: cut there
        {bytes_.size(), 4},        // at the end: nothing
        {bytes_.size() + 100, 4},  // beyond it: nothing
    };
    // Glyph-sized reads over every block, twice, so the recent blocks are dropped and read again.
    for (int round = 0; round < 2; ++round)
        for (std::size_t offset = 37; offset < bytes_.size(); offset += 3001) reads.push_back({offset, 230});
    for (const Read& read : reads) {
        SCOPED_TRACE(std::to_string(read.offset) + "+" + std::to_string(read.length));
        std::vector<std::uint8_t> buffer(read.length, 0xEE);
        const std::size_t expected =
            read.offset >= bytes_.size() ? 0 : std::min(read.length, bytes_.size() - read.offset);
        ASSERT_EQ(file.read(read.offset, buffer.data(), read.length), expected);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(expected),
                               bytes_.begin() + static_cast<std::ptrdiff_t>(read.offset)));
    }
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
