#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <Platform/Tasks.hpp>

#include "PNGRowFilters.hpp"

namespace {

using namespace Orvessa::PresentationRendering;
using Bytes = std::vector<std::uint8_t>;

// Rows of arbitrary bytes, row y stored with the filter byte `filterOf(y)`.
Bytes filteredRows(std::size_t width, std::size_t height, std::size_t bpp, auto filterOf) {
    Bytes data;
    std::uint32_t state = 2024;
    for (std::size_t y = 0; y < height; ++y) {
        data.push_back(static_cast<std::uint8_t>(filterOf(y)));
        for (std::size_t i = 0; i < width * bpp; ++i) {
            state = state * 1103515245u + 12345u;
            data.push_back(static_cast<std::uint8_t>(state >> 16));
        }
    }
    return data;
}

// The rows undone one after another, each whole.
Bytes undoneRowByRow(Bytes data, std::size_t storedRow, std::size_t bpp) {
    const Bytes zeros(storedRow - 1, 0);
    const std::uint8_t* above = zeros.data();
    for (std::size_t at = 0; at < data.size(); at += storedRow) {
        EXPECT_TRUE(undoRowFilter(std::span(data).subspan(at, storedRow), above, bpp));
        above = data.data() + at + 1;
    }
    return data;
}

TEST(PNGRowFilters, RowsSharedAmongThreadsComeOutAsUndoneOneAfterAnother) {
    // Large enough to be shared; rows of a width that ends partway into a stretch, every
    // filter below every other, and threads enough to follow one another down the rows.
    Platform::ThreadPool pool(4);
    Platform::ThreadPool onePool(1);
    for (const std::size_t bpp : {3, 4}) {
        for (Platform::ThreadPool* threads : {&pool, &onePool}) {
            SCOPED_TRACE(testing::Message() << bpp << " bytes a pixel, " << threads->threadCount() << " workers");
            const std::size_t width = 1000;
            const std::size_t storedRow = 1 + width * bpp;
            const Bytes filtered = filteredRows(width, 120, bpp, [](std::size_t y) { return y % 5; });
            Bytes data = filtered;
            ASSERT_TRUE(undoRowFilters(data, storedRow, bpp, *threads));
            EXPECT_EQ(data, undoneRowByRow(filtered, storedRow, bpp));
        }
    }
}

TEST(PNGRowFilters, AnUnknownFilterFailsTheRowsWhereverItIs) {
    Platform::ThreadPool pool(4);
    const struct {
        const char* name;
        std::size_t width;
        std::size_t badRow;
    } cases[] = {
        {"shared rows, the first", 1000, 0},
        {"shared rows, in the middle", 1000, 57},
        {"shared rows, the last", 1000, 119},
        {"a small picture's rows", 10, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t storedRow = 1 + c.width * 3;
        Bytes data = filteredRows(c.width, 120, 3, [&](std::size_t y) { return y == c.badRow ? 5 : 4; });
        EXPECT_FALSE(undoRowFilters(data, storedRow, 3, pool));
    }
}

}  // namespace
