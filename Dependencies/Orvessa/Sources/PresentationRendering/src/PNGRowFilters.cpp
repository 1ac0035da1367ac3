#include "PNGRowFilters.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

// A row is undone this many pixels at a time, and the row below follows it as far.
constexpr std::size_t stretchPixels = 128;
// Below this much pixel data, sharing the rows costs more than it saves.
constexpr std::size_t smallestSharedBytes = 256 * 1024;
// Threads on one picture's rows, this one among them. Each row follows the one above a
// stretch behind, so a few threads each go nearly at full speed.
constexpr std::size_t threadsAtMost = 4;
// A thread waiting on the row above checks it this many times before it gives way: the row
// above is a stretch ahead, a microsecond or less, unless its thread was stopped.
constexpr unsigned checksBeforeGivingWay = 1000;

// The filters over bytes [begin, end) of a row's pixels, the bytes before `begin` already
// undone. `begin` and `end` are whole pixels.
TAVOLIN_PIXEL_LOOP void undoSub(std::uint8_t* row, std::size_t begin, std::size_t end, std::size_t bpp) {
    for (std::size_t i = std::max(begin, bpp); i < end; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
}

TAVOLIN_PIXEL_LOOP void undoUp(std::uint8_t* row, const std::uint8_t* above, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
}

TAVOLIN_PIXEL_LOOP void undoAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t begin, std::size_t end,
                                    std::size_t bpp) {
    for (std::size_t i = begin; i < std::min(bpp, end); ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
    for (std::size_t i = std::max(begin, bpp); i < end; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
}

// The Paeth predictor: of left, up and upLeft, the nearest to left + up - upLeft; ties go
// to left, then up. Chosen without branches: in a photograph each choice is a coin toss.
TAVOLIN_PIXEL_LOOP inline int paethPrediction(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int upOrUpLeft = toUp <= toUpLeft ? up : upLeft;
    const bool leftNearest = (toLeft <= toUp) & (toLeft <= toUpLeft);
    return leftNearest ? left : upOrUpLeft;
}

// A pixel at a time, its left neighbour kept in registers rather than read back from
// the row just written, which would put a store and a load in every byte's chain.
template <std::size_t bpp>
TAVOLIN_PIXEL_LOOP void undoPaethPixels(std::uint8_t* row, const std::uint8_t* above, std::size_t begin,
                                        std::size_t end) {
    // With nothing to the left, the left and above-left bytes count as zero.
    std::array<int, bpp> left{};
    std::array<int, bpp> upLeft{};
    if (begin >= bpp) {
        for (std::size_t channel = 0; channel < bpp; ++channel) {
            left[channel] = row[begin - bpp + channel];
            upLeft[channel] = above[begin - bpp + channel];
        }
    }
    for (std::size_t i = begin; i < end; i += bpp) {
#pragma GCC unroll 4
        for (std::size_t channel = 0; channel < bpp; ++channel) {
            const int up = above[i + channel];
            left[channel] =
                static_cast<std::uint8_t>(row[i + channel] + paethPrediction(left[channel], up, upLeft[channel]));
            upLeft[channel] = up;
            row[i + channel] = static_cast<std::uint8_t>(left[channel]);
        }
    }
}

TAVOLIN_PIXEL_LOOP void undoPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t begin, std::size_t end,
                                  std::size_t bpp) {
    if (bpp == 4) return undoPaethPixels<4>(row, above, begin, end);
    undoPaethPixels<3>(row, above, begin, end);
}

// Undoes `filter` over bytes [begin, end) of a row's pixels; false for a filter PNG does not define.
bool undoStretch(std::uint8_t filter, std::uint8_t* pixels, const std::uint8_t* above, std::size_t begin,
                 std::size_t end, std::size_t bpp) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            undoSub(pixels, begin, end, bpp);
            return true;
        case 2:
            undoUp(pixels, above, begin, end);
            return true;
        case 3:
            undoAverage(pixels, above, begin, end, bpp);
            return true;
        case 4:
            undoPaeth(pixels, above, begin, end, bpp);
            return true;
        default:
            return false;
    }
}

// Tells the CPU this thread is only waiting, so that it spends less on the loop.
inline void pauseWaiting() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The rows of a picture shared among threads: each thread takes the next row no thread has
// taken and undoes it a stretch at a time, each stretch once the row above is undone as far.
// The lowest row not yet undone never waits, so the rows go on whichever threads come.
class SharedRows {
public:
    SharedRows(std::span<std::uint8_t> data, std::size_t storedRow, std::size_t bpp)
        : data_(data),
          storedRow_(storedRow),
          bpp_(bpp),
          rows_(data.size() / storedRow),
          undone_(std::make_unique<std::atomic<std::size_t>[]>(rows_)),
          zeros_(storedRow - 1, 0) {}

    /// Undoes rows until none is left to take or a row has failed.
    void takeRows() {
        for (std::size_t y = next_++; y < rows_ && !failed(); y = next_++) undoRow(y);
    }

    bool failed() const { return failed_.load(std::memory_order_relaxed); }

private:
    void undoRow(std::size_t y) {
        std::uint8_t* row = data_.data() + y * storedRow_;
        const std::uint8_t* above = y == 0 ? zeros_.data() : row - storedRow_ + 1;
        const std::size_t size = storedRow_ - 1;
        const std::size_t stretch = stretchPixels * bpp_;
        for (std::size_t begin = 0; begin < size; begin += stretch) {
            const std::size_t end = std::min(size, begin + stretch);
            if (y > 0 && !waitForRow(y - 1, end)) return;
            if (!undoStretch(row[0], row + 1, above, begin, end, bpp_)) {
                failed_.store(true, std::memory_order_relaxed);
                return;
            }
            undone_[y].store(end, std::memory_order_release);
        }
    }

    // Waits until row `y` is undone as far as `end`; false once a row has failed, as that
    // row and those after it are never undone.
    bool waitForRow(std::size_t y, std::size_t end) const {
        for (unsigned checks = 0; undone_[y].load(std::memory_order_acquire) < end; ++checks) {
            if (failed()) return false;
            if (checks < checksBeforeGivingWay) {
                pauseWaiting();
            } else {
                std::this_thread::yield();
            }
        }
        return true;
    }

    std::span<std::uint8_t> data_;
    std::size_t storedRow_;
    std::size_t bpp_;
    std::size_t rows_;
    std::unique_ptr<std::atomic<std::size_t>[]> undone_;  // by row: how many of its pixels' bytes
    std::vector<std::uint8_t> zeros_;                     // the row above the first
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace

bool undoRowFilter(std::span<std::uint8_t> row, const std::uint8_t* above, std::size_t bpp) {
    return undoStretch(row[0], row.data() + 1, above, 0, row.size() - 1, bpp);
}

bool undoRowFilters(std::span<std::uint8_t> data, std::size_t storedRow, std::size_t bpp, Platform::ThreadPool& pool) {
    if (storedRow < 2 || data.size() % storedRow != 0) return false;
    const std::size_t rows = data.size() / storedRow;
    if (data.size() >= smallestSharedBytes && rows > 1) {
        SharedRows shared(data, storedRow, bpp);
        const std::size_t threads = std::min(threadsAtMost, rows);
        Platform::TaskGroup::forEach(
            threads, [&](std::size_t) { shared.takeRows(); }, pool, threads);
        return !shared.failed();
    }
    const std::vector<std::uint8_t> zeros(storedRow - 1, 0);
    const std::uint8_t* above = zeros.data();
    for (std::size_t y = 0; y < rows; ++y) {
        const std::span<std::uint8_t> row = data.subspan(y * storedRow, storedRow);
        if (!undoRowFilter(row, above, bpp)) return false;
        above = row.data() + 1;
    }
    return true;
}

}  // namespace Orvessa::PresentationRendering
