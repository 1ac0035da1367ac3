#include "../src/CRC32Folding.hpp"

#include <OOXMLCore/CRC32.hpp>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

using OOXMLCore::CRC32Folding;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t zlibCRC(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32_z(0, Z_NULL, 0);
    if (!bytes.empty()) crc = crc32_z(crc, bytes.data(), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Compares against zlib for every length up to `lengthLimit` (or just `lengths`) and every start
// offset 0..15, so the 16-byte loads meet every alignment and every tail length.
void expectSameAsZlibAtEveryOffset(CRC32Folding::Width width, const Bytes& source,
                                   const std::vector<std::size_t>& lengths) {
    for (std::size_t offset = 0; offset < 16; ++offset)
        for (const std::size_t length : lengths) {
            ASSERT_LE(offset + length, source.size());
            const std::span<const std::uint8_t> bytes(source.data() + offset, length);
            ASSERT_EQ(CRC32Folding::update(0, bytes, width), zlibCRC(bytes))
                << "length " << length << " offset " << offset;
        }
}

// Each width the processor has; the other is skipped, as the checksum never uses it there.
class CRC32FoldingTest : public ::testing::TestWithParam<CRC32Folding::Width> {
protected:
    void SetUp() override {
        if (!CRC32Folding::available(GetParam())) GTEST_SKIP() << "this processor cannot fold at this width";
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Widths, CRC32FoldingTest,
                         ::testing::Values(CRC32Folding::Width::narrow, CRC32Folding::Width::wide),
                         [](const auto& width) {
                             return width.param == CRC32Folding::Width::narrow ? "narrow" : "wide";
                         });

TEST_P(CRC32FoldingTest, EqualsZlibForEveryShortLengthAndOffset) {
    std::vector<std::size_t> lengths(301);
    for (std::size_t length = 0; length < lengths.size(); ++length) lengths[length] = length;
    // Random bytes, and the patterns where a lost start state or a dropped fold would cancel out.
    expectSameAsZlibAtEveryOffset(GetParam(), randomBytes(316, 1), lengths);
    expectSameAsZlibAtEveryOffset(GetParam(), Bytes(316, 0x00), lengths);
    expectSameAsZlibAtEveryOffset(GetParam(), Bytes(316, 0xFF), lengths);
}

TEST_P(CRC32FoldingTest, EqualsZlibForLargeBuffersAtEveryOffset) {
    const std::vector<std::size_t> lengths{1024, 4096 + 63, 65536 + 17, 1u << 20, (3u << 20) + 5};
    for (unsigned seed = 2; seed < 5; ++seed)
        expectSameAsZlibAtEveryOffset(GetParam(), randomBytes((3u << 20) + 5 + 16, seed), lengths);
}

TEST_P(CRC32FoldingTest, ChunkedUpdatesEqualOneShot) {
    const Bytes bytes = randomBytes(200000, 7);
    const std::uint32_t oneShot = zlibCRC(bytes);
    std::mt19937 generator(8);
    for (const std::size_t largest : {std::size_t{20}, std::size_t{100}, std::size_t{5000}, std::size_t{70000}}) {
        std::uniform_int_distribution<std::size_t> chunkSize(0, largest);
        std::uint32_t crc = 0;
        for (std::size_t offset = 0; offset < bytes.size();) {
            const std::size_t size = std::min(chunkSize(generator), bytes.size() - offset);
            crc = CRC32Folding::update(crc, std::span(bytes).subspan(offset, size), GetParam());
            offset += size;
        }
        EXPECT_EQ(crc, oneShot) << "chunks of up to " << largest << " bytes";
    }
}

TEST_P(CRC32FoldingTest, EmptyUpdateKeepsTheRunningValue) {
    const Bytes bytes = randomBytes(100, 9);
    const std::uint32_t crc = CRC32Folding::update(0, bytes, GetParam());
    EXPECT_EQ(CRC32Folding::update(crc, {}, GetParam()), crc);
}

TEST(CRC32, ChecksumEqualsZlibWhicheverFormRuns) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{127},
                                   std::size_t{128}, std::size_t{100000}}) {
        const Bytes bytes = randomBytes(size, 10);
        EXPECT_EQ(OOXMLCore::CRC32::checksum(bytes), zlibCRC(bytes)) << size << " bytes";
    }
}
