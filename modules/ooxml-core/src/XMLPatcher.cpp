/*
 * Applies a set of byte-range replacements to one part and returns the result as a new buffer. The
 * patches are first put in order and checked as a whole, and the output size is worked out along
 * the way. Only then are bytes copied, so a bad range throws malformedXML before output is built.
 */
#include <OOXMLCore/XMLPatcher.hpp>

#include <OOXMLCore/OOXMLError.hpp>

#include <algorithm>
#include <numeric>
#include <string>

namespace OOXMLCore::XMLPatcher {

namespace {

[[noreturn]] void fail(std::string_view partPath, const char* message, std::int64_t offset) {
    throw OOXMLError::malformedXML(std::string(partPath), std::string(message) + " at byte " + std::to_string(offset));
}

}  // namespace

std::vector<std::uint8_t> apply(std::span<const XMLPatch> patches, std::span<const std::uint8_t> data,
                                std::string_view partPath) {
    // Sorting indices leaves the caller's patches where they are and keeps
    // the given order between equal lower bounds.
    std::vector<std::size_t> order(patches.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return patches[a].range.lower < patches[b].range.lower; });

    const auto count = static_cast<std::int64_t>(data.size());
    std::int64_t previousUpper = -1;
    std::size_t outputSize = data.size();
    for (std::size_t index : order) {
        const ByteRange& range = patches[index].range;
        // A lower bound equal to the previous upper one passes, so patches may touch, and several
        // insertions at one offset come out in the given order. An insertion at the start of a
        // replaced range must be given before that replacement, or it counts as overlapping.
        if (range.lower < previousUpper) fail(partPath, "overlapping patches", range.lower);
        if (range.lower < 0) fail(partPath, "patch outside the part", range.lower);
        if (range.upper < range.lower) fail(partPath, "inverted patch range", range.lower);
        previousUpper = range.upper;
        if (range.upper > count) fail(partPath, "patch outside the part", range.lower);
        outputSize += patches[index].replacement.size();
        // Replacing [2, 4) of 10 bytes with 5 bytes gives 10 + 5 - 2 = 13.
        outputSize -= static_cast<std::size_t>(range.size());
    }

    // One forward pass: the bytes before each patch, then its replacement.
    std::vector<std::uint8_t> output;
    output.reserve(outputSize);
    std::size_t copied = 0;
    for (std::size_t index : order) {
        const XMLPatch& patch = patches[index];
        const auto lower = static_cast<std::size_t>(patch.range.lower);
        output.insert(output.end(), data.begin() + static_cast<std::ptrdiff_t>(copied),
                      data.begin() + static_cast<std::ptrdiff_t>(lower));
        output.insert(output.end(), patch.replacement.begin(), patch.replacement.end());
        // Resuming at the upper bound is what drops the replaced bytes.
        copied = static_cast<std::size_t>(patch.range.upper);
    }
    output.insert(output.end(), data.begin() + static_cast<std::ptrdiff_t>(copied), data.end());
    return output;
}

}  // namespace OOXMLCore::XMLPatcher
