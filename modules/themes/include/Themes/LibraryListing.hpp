#pragma once
// What one scheme folder of the theme library holds: the schemes in display
// order and, apart, the files that could not be read.
#include <cstddef>
#include <vector>

#include <Themes/StoredScheme.hpp>
#include <Themes/UnreadableSchemeFile.hpp>

namespace Themes {

template <class Scheme>
struct LibraryListing {
    std::vector<StoredScheme<Scheme>> schemes;
    std::vector<UnreadableSchemeFile> unreadable;

    bool operator==(const LibraryListing&) const = default;
};

}  // namespace Themes

template <class Scheme>
struct std::hash<Themes::LibraryListing<Scheme>> {
    std::size_t operator()(const Themes::LibraryListing<Scheme>& listing) const {
        std::size_t seed = listing.schemes.size();
        for (const auto& stored : listing.schemes) Platform::hashCombine(seed, stored);
        Platform::hashMix(seed, listing.unreadable.size());
        for (const auto& file : listing.unreadable) Platform::hashCombine(seed, file);
        return seed;
    }
};
