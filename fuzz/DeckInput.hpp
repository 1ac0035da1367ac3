#pragma once
// What the preview engine's codec targets read: the input as a package and the
// small limits that keep one input quick.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/ReadOptions.hpp>

namespace Fuzz {

inline SlideCore::PackageLimits deckLimits() {
    return {.maxEntries = 64,
            .maxExpandedBytes = 4 << 20,
            .maxPartBytes = 1 << 20,
            .maxXMLDepth = 64,
            .maxXMLNodes = 20'000,
            .maxTableCells = 1'000};
}

inline SlideCore::ReadOptions deckOptions() {
    return SlideCore::ReadOptions(deckLimits(), true);
}

inline SlideCore::SharedBytes deck(const std::uint8_t* data, std::size_t size) {
    return std::make_shared<const SlideCore::Bytes>(data, data + size);
}

}  // namespace Fuzz
