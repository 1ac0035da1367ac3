#pragma once

#include <OOXMLCore/ByteRange.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <Platform/Hashing.hpp>

namespace OOXMLCore {

// Replace these bytes of one part with those: an empty range inserts, an empty
// replacement deletes.
struct XMLPatch {
    ByteRange range;
    std::vector<std::uint8_t> replacement;

    friend bool operator==(const XMLPatch&, const XMLPatch&) = default;
};

namespace XMLPatcher {

// The part with every patch applied, offsets taken in the part as given. Patches
// are ordered by lower bound, equal lower bounds keeping the caller's order.
// Throws malformedXML(partPath, ...) for overlapping patches or a range outside
// the part, before anything is applied.
std::vector<std::uint8_t> apply(std::span<const XMLPatch> patches, std::span<const std::uint8_t> data,
                                std::string_view partPath);

}  // namespace XMLPatcher
}  // namespace OOXMLCore

template <>
struct std::hash<OOXMLCore::XMLPatch> {
    std::size_t operator()(const OOXMLCore::XMLPatch& patch) const noexcept {
        std::size_t seed = std::hash<OOXMLCore::ByteRange>{}(patch.range);
        const std::string_view bytes(reinterpret_cast<const char*>(patch.replacement.data()), patch.replacement.size());
        Platform::hashCombine(seed, bytes);
        return seed;
    }
};
