#include <Platform/Inflation.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "Tavolin " 64 times (512 bytes), deflated raw, and as a zlib stream (header, the same
// data, the Adler-32 checksum).
const Bytes rawStream{0x0b, 0x49, 0x2c, 0xcb, 0xcf, 0xc9, 0xcc, 0x53, 0x08, 0x19, 0xa5, 0x47, 0x24, 0x0d, 0x00};
const Bytes zlibStream{0x78, 0xda, 0x0b, 0x49, 0x2c, 0xcb, 0xcf, 0xc9, 0xcc, 0x53, 0x08,
                       0x19, 0xa5, 0x47, 0x24, 0x0d, 0x00, 0xd7, 0x71, 0xbf, 0x41};
constexpr std::size_t expandedSize = 512;

std::string expanded() {
    std::string text;
    for (int i = 0; i < 64; ++i) text += "Tavolin ";
    return text;
}

TEST(Inflation, ASoundStreamFillsItsOutputAndSaysWhatItTook) {
    for (const bool zlib : {false, true}) {
        SCOPED_TRACE(zlib ? "zlib" : "raw");
        const Bytes& stream = zlib ? zlibStream : rawStream;
        Bytes output(expandedSize);
        const Platform::Inflation inflation =
            zlib ? Platform::inflateZlib(stream, output) : Platform::inflateRaw(stream, output);
        ASSERT_EQ(inflation.outcome, Platform::InflationOutcome::ended);
        EXPECT_EQ(inflation.consumed, stream.size());
        EXPECT_EQ(inflation.produced, expandedSize);
        EXPECT_EQ(std::string(output.begin(), output.end()), expanded());
    }
}

TEST(Inflation, EveryOtherEndIsTold) {
    Bytes withTrailing = rawStream;
    withTrailing.insert(withTrailing.end(), {0, 0, 0});
    Bytes cut = rawStream;
    cut.pop_back();
    Bytes wrongChecksum = zlibStream;
    wrongChecksum.back() ^= 0x01;
    // A zlib header asking for a preset dictionary (its flags byte has bit 5 set).
    const Bytes withDictionary{0x78, 0xf9, 0x0b, 0x27, 0x02, 0xde, 0x0b, 0x81};
    const struct {
        const char* name;
        bool zlib;
        Bytes stream;
        std::size_t outputSize;
        Platform::InflationOutcome outcome;
        std::size_t consumed;
        std::size_t produced;
    } cases[] = {
        {"an output larger than the data", false, rawStream, expandedSize + 10, Platform::InflationOutcome::ended,
         rawStream.size(), expandedSize},
        {"bytes after the stream", false, withTrailing, expandedSize, Platform::InflationOutcome::ended,
         rawStream.size(), expandedSize},
        {"an output one byte short", false, rawStream, expandedSize - 1, Platform::InflationOutcome::overflowed, 0, 0},
        {"a stream cut short", false, cut, expandedSize, Platform::InflationOutcome::damaged, 0, 0},
        {"bytes that are no stream", false, Bytes(40, 0xFF), expandedSize, Platform::InflationOutcome::damaged, 0, 0},
        {"no bytes at all", false, Bytes(), expandedSize, Platform::InflationOutcome::damaged, 0, 0},
        {"a wrong checksum", true, wrongChecksum, expandedSize, Platform::InflationOutcome::damaged, 0, 0},
        {"a preset dictionary", true, withDictionary, expandedSize, Platform::InflationOutcome::damaged, 0, 0},
        {"a raw stream read as zlib", true, rawStream, expandedSize, Platform::InflationOutcome::damaged, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes output(c.outputSize);
        const Platform::Inflation inflation =
            c.zlib ? Platform::inflateZlib(c.stream, output) : Platform::inflateRaw(c.stream, output);
        EXPECT_EQ(inflation.outcome, c.outcome);
        EXPECT_EQ(inflation.consumed, c.consumed);
        EXPECT_EQ(inflation.produced, c.produced);
    }
}

}  // namespace
