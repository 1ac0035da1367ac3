#include <Platform/BigEndian.hpp>
#include <Platform/LittleEndian.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes with every bit of each byte distinct, read at an offset so that a
// reader ignoring the offset or swapping halves gives another value.
const Bytes sample{0xEE, 0x01, 0x82, 0x43, 0xC4, 0x05, 0x86, 0x47, 0xF8};

TEST(ByteOrder, ReadsEachWidthInBothOrders) {
    EXPECT_EQ(Platform::LittleEndian::u16(sample, 1), 0x8201u);
    EXPECT_EQ(Platform::LittleEndian::u32(sample, 1), 0xC4438201u);
    EXPECT_EQ(Platform::LittleEndian::u64(sample, 1), 0xF8478605C4438201u);
    EXPECT_EQ(Platform::BigEndian::u16(sample, 1), 0x0182u);
    EXPECT_EQ(Platform::BigEndian::u32(sample, 1), 0x018243C4u);
    EXPECT_EQ(Platform::BigEndian::i16(sample, 2), static_cast<std::int16_t>(0x8243));
    EXPECT_LT(Platform::BigEndian::i16(sample, 2), 0);
}

TEST(ByteOrder, WritesWhatItReads) {
    Bytes little{0xAA};
    Platform::LittleEndian::append16(little, 0x8201);
    Platform::LittleEndian::append32(little, 0);
    Platform::LittleEndian::put32(little, 3, 0xC4438201u);
    EXPECT_EQ(little, (Bytes{0xAA, 0x01, 0x82, 0x01, 0x82, 0x43, 0xC4}));

    Bytes big{0xAA};
    Platform::BigEndian::append16(big, 0x0182);
    Platform::BigEndian::append32(big, 0);
    Platform::BigEndian::put32(big, 3, 0x018243C4u);
    EXPECT_EQ(big, (Bytes{0xAA, 0x01, 0x82, 0x01, 0x82, 0x43, 0xC4}));
    EXPECT_EQ(Platform::BigEndian::u32(big, 3), 0x018243C4u);
}

}  // namespace
