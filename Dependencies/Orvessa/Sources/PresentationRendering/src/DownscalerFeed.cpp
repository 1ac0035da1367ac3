#include "DownscalerFeed.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include <Platform/Tasks.hpp>

namespace Orvessa::PresentationRendering {
namespace {

// Rows go over in batches, so that handing over costs little beside averaging them.
constexpr std::size_t batchRows = 16;
// Batches in use at once: the decoder fills one while others wait or are averaged.
constexpr std::size_t batchCount = 4;

struct Batch {
    std::vector<std::uint8_t> bytes;
    std::size_t rows = 0;
};

}  // namespace

// Whoever holds `averaging` is the one thread adding rows to the downscaler; it
// takes batches from the front of `filled`, so rows arrive in order. `filling`
// belongs to the decoding thread alone.
struct DownscalerFeed::State {
    PixelDownscaler& downscaler;
    std::size_t rowBytes;
    Batch filling;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch> filled;
    std::vector<Batch> spare;
    bool averaging = false;
    bool stopped = false;

    State(PixelDownscaler& target, std::size_t bytesPerRow) : downscaler(target), rowBytes(bytesPerRow) {}

    /// Averages the front batch; called holding `lock`, with `filled` not empty and nobody averaging.
    void averageFront(std::unique_lock<std::mutex>& lock) {
        averaging = true;
        Batch batch = std::move(filled.front());
        filled.pop_front();
        lock.unlock();
        for (std::size_t row = 0; row < batch.rows; ++row) downscaler.addRow(batch.bytes.data() + row * rowBytes);
        batch.rows = 0;
        lock.lock();
        spare.push_back(std::move(batch));
        averaging = false;
        changed.notify_all();
    }

    /// The worker's part: batches as they come, until the feed stops with none left.
    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return (!filled.empty() && !averaging) || (stopped && filled.empty()); });
            if (filled.empty()) return;
            averageFront(lock);
        }
    }
};

DownscalerFeed::DownscalerFeed(PixelDownscaler& downscaler, std::size_t rowBytes)
    : state_(std::make_shared<State>(downscaler, rowBytes)) {
    state_->filling.bytes.resize(batchRows * rowBytes);
    for (std::size_t index = 1; index < batchCount; ++index) {
        state_->spare.push_back({std::vector<std::uint8_t>(batchRows * rowBytes), 0});
    }
    Platform::ThreadPool::shared().submit([state = state_] { state->work(); });
}

DownscalerFeed::~DownscalerFeed() {
    std::unique_lock lock(state_->mutex);
    state_->stopped = true;
    state_->filled.clear();
    state_->changed.notify_all();
    state_->changed.wait(lock, [&] { return !state_->averaging; });
}

std::uint8_t* DownscalerFeed::nextRow() {
    State& state = *state_;
    if (state.filling.rows == batchRows) {
        std::unique_lock lock(state.mutex);
        state.filled.push_back(std::move(state.filling));
        state.changed.notify_all();
        // Every other batch is filled or being averaged: average the front one here when
        // nobody is, else wait for the one who is to give a batch back.
        while (state.spare.empty()) {
            if (!state.averaging && !state.filled.empty()) {
                state.averageFront(lock);
            } else {
                state.changed.wait(lock);
            }
        }
        state.filling = std::move(state.spare.back());
        state.spare.pop_back();
    }
    return state.filling.bytes.data() + state.filling.rows++ * state.rowBytes;
}

void DownscalerFeed::finish() {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (state.filling.rows > 0) state.filled.push_back(std::move(state.filling));
    while (!state.filled.empty() || state.averaging) {
        if (!state.averaging) {
            state.averageFront(lock);
        } else {
            state.changed.wait(lock);
        }
    }
    state.stopped = true;
    state.changed.notify_all();
}

}  // namespace Orvessa::PresentationRendering
