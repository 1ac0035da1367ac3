#pragma once
// What would travel with a shared copy of one slide.
#include <Platform/Hashing.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace PPTXAdapter {

struct SlideSharingFacts {
    std::int64_t number = 0;  // slide number, from 1
    bool hasNotes = false;
    bool hasComments = false;

    friend bool operator==(const SlideSharingFacts&, const SlideSharingFacts&) = default;
};

}  // namespace PPTXAdapter

template <>
struct std::hash<PPTXAdapter::SlideSharingFacts> {
    std::size_t operator()(const PPTXAdapter::SlideSharingFacts& facts) const noexcept {
        return Platform::hashValues(facts.number, facts.hasNotes, facts.hasComments);
    }
};
