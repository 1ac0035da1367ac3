/*
 * Decompresses a whole raw deflate or zlib stream in one call into a buffer the caller supplies,
 * and reports how it went as an outcome instead of an exception. Both entry points differ only in
 * the libdeflate function they pass to a shared helper.
 */
#include <Platform/Inflation.hpp>

#include <libdeflate.h>

#include <memory>
#include <new>

namespace Platform {
namespace {

struct DecompressorRelease {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// A decompressor keeps no state between calls but its tables: each thread keeps one.
libdeflate_decompressor* threadDecompressor() {
    // Freed when its thread exits. A failed allocation is kept as null for that thread, so its
    // later calls fail as well.
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorRelease> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

using Decompress = libdeflate_result (*)(libdeflate_decompressor*, const void*, size_t, void*, size_t, size_t*,
                                         size_t*);

Inflation inflateWith(Decompress decompress, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (decompressor == nullptr) throw std::bad_alloc();
    Inflation inflation;
    // Because a place for the produced count is passed, libdeflate accepts output shorter than the
    // buffer as success.
    switch (decompress(decompressor, input.data(), input.size(), output.data(), output.size(), &inflation.consumed,
                       &inflation.produced)) {
        case LIBDEFLATE_SUCCESS:
            inflation.outcome = InflationOutcome::ended;
            return inflation;
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            // The counts are passed on only after success.
            return {InflationOutcome::overflowed};
        default:
            return {InflationOutcome::damaged};
    }
}

}  // namespace

Inflation inflateRaw(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    return inflateWith(libdeflate_deflate_decompress_ex, input, output);
}

Inflation inflateZlib(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    return inflateWith(libdeflate_zlib_decompress_ex, input, output);
}

}  // namespace Platform
