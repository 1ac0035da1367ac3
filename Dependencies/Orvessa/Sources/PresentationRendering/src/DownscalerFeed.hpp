#pragma once
// Rows handed from a decoder to a PixelDownscaler working on the task pool, so
// that decoding the next rows and averaging the last ones overlap. Rows reach
// the downscaler whole and in the order given. When no worker takes the
// averaging up, the decoding thread does it itself rather than wait, so a
// decoder running on a pool worker never waits on work queued behind it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {

class DownscalerFeed {
public:
    /// Rows of `rowBytes` bytes each, as the downscaler's addRow() takes them.
    DownscalerFeed(PixelDownscaler& downscaler, std::size_t rowBytes);
    /// Rows not yet averaged are dropped; returns once no worker uses the downscaler.
    ~DownscalerFeed();
    DownscalerFeed(const DownscalerFeed&) = delete;
    DownscalerFeed& operator=(const DownscalerFeed&) = delete;

    /// Room for the next row, to be filled before the following call.
    std::uint8_t* nextRow();
    /// Returns once every row given so far has been added to the downscaler.
    void finish();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Orvessa::PresentationRendering
