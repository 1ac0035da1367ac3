#pragma once
// Inflating a whole deflate stream at once into a buffer of the size it should fill, for
// readers that know that size before they start: a package's part (its size is in the
// package's directory) and a picture's pixel data (its size follows from the picture's).
// Done in one call it runs several times faster than a stream inflated a piece at a time,
// and it needs no window of its own, but it cannot be stopped halfway: a reader keeps its
// streaming inflate for data large enough that it should check for cancellation meanwhile.
#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

/// How a whole inflation ended.
enum class InflationOutcome {
    /// The stream ended, sound, within the output; `produced` may be less than its size.
    ended,
    /// The stream is damaged, or cut short, or (for zlib) its checksum is wrong.
    damaged,
    /// The stream holds more than the output.
    overflowed,
};

struct Inflation {
    InflationOutcome outcome = InflationOutcome::damaged;
    std::size_t consumed = 0;  // of the input, when the stream ended
    std::size_t produced = 0;  // into the output, when the stream ended
};

/// The raw deflate stream at the start of `input` inflated into `output`.
Inflation inflateRaw(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

/// The zlib stream at the start of `input` (its header, deflate data and Adler-32 checksum)
/// inflated into `output`. A header asking for a preset dictionary counts as damaged.
Inflation inflateZlib(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

}  // namespace Platform
