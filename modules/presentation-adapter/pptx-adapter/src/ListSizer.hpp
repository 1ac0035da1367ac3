#pragma once
// Grows one of the deck's lists while its parts are still being read. Making a list's elements
// is one thread's work, megabytes of it on a large deck; done after the last part is read, it
// would stand alone between reading and filling. Here every part adds its count once read, and
// whichever thread then finds the list free grows it to what the parts read so far hold, while
// the other threads go on reading. Only the length is decided here: the elements are filled in
// job order once every count is known.
#include <Platform/Memory.hpp>
#include <Platform/Tasks.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace PPTXAdapter {

template <class Element>
class ListSizer {
public:
    // `xmlBytes`: the markup of every part that will be added, which the list's room is
    // estimated from once enough of it has been read. `whileReading`: false where the parts are
    // read on one CPU, whose threads would only take turns: the list is then made whole at the end.
    ListSizer(std::vector<Element>& list, std::size_t xmlBytes, bool whileReading = true)
        : list_(list), xmlBytes_(xmlBytes), whileReading_(whileReading) {}

    // A part has been read: `elements` more for the list, from `partXMLBytes` of markup. Safe from
    // any thread; returns at once when another thread is growing the list.
    void add(std::size_t elements, std::size_t partXMLBytes) {
        elements_.fetch_add(elements, std::memory_order_relaxed);
        const std::size_t read = readXMLBytes_.fetch_add(partXMLBytes, std::memory_order_relaxed) + partXMLBytes;
        // Until the length can be estimated, the list is left alone: growing it blind would move
        // it again and again.
        if (!whileReading_ || read == 0 || read < xmlBytes_ / estimateFromOneIn) return;
        while (!growing_.exchange(true, std::memory_order_acquire)) {
            const std::size_t length = elements_.load(std::memory_order_relaxed);
            {
                const Release release{growing_};  // also when growing throws
                grow(length);
            }
            // A count added while this thread grew the list may have found it busy.
            if (elements_.load(std::memory_order_relaxed) == length) break;
        }
    }

    // Once every part has been added and no add is running: the list at its full length. What is
    // still to be made, all of it when the length could never be estimated, is mapped on `pool`.
    void finish(Platform::ThreadPool& pool) {
        const std::size_t length = elements_.load(std::memory_order_relaxed);
        if (list_.capacity() < length) {
            list_.reserve(length);
            mapped_ = list_.size();
        }
        if (length > mapped_) Platform::mapAhead(list_.data() + mapped_, (length - mapped_) * sizeof(Element), pool);
        list_.resize(length);
    }

private:
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag.store(false, std::memory_order_release); }
    };

    // The list is grown once this share of the markup is read, with room for what that share
    // promises for all of it, and half as much again, so that it is seldom moved.
    static constexpr std::size_t estimateFromOneIn = 8;
    // Elements whose pages are mapped at a time, a little ahead of the length: 256 KB.
    static constexpr std::size_t mapStretch = std::max<std::size_t>(1, (std::size_t{256} << 10) / sizeof(Element));

    void grow(std::size_t length) {
        if (length > list_.capacity()) {
            list_.reserve(room(length));
            mapped_ = list_.size();  // moved, so written already
        }
        // The pages the new elements take are mapped a stretch ahead, in one call: growing a
        // few elements at a time, each page would otherwise take a fault of its own.
        if (length > mapped_) {
            const std::size_t to = std::min(list_.capacity(), std::max(length, mapped_ + mapStretch));
            Platform::mapNow(list_.data() + mapped_, (to - mapped_) * sizeof(Element));
            mapped_ = to;
        }
        list_.resize(length);
    }

    std::size_t room(std::size_t length) const {
        const auto read = static_cast<double>(readXMLBytes_.load(std::memory_order_relaxed));
        const double estimate = static_cast<double>(length) * static_cast<double>(xmlBytes_) / read * 1.5;
        // Beyond the estimate (markup denser than it promised), by half as much again each time.
        const std::size_t further = list_.capacity() + list_.capacity() / 2;
        return std::max({length, further, static_cast<std::size_t>(estimate)});
    }

    std::vector<Element>& list_;
    const std::size_t xmlBytes_;
    const bool whileReading_;
    std::atomic<std::size_t> elements_{0};
    std::atomic<std::size_t> readXMLBytes_{0};
    std::atomic<bool> growing_{false};
    std::size_t mapped_ = 0;  // elements whose pages are mapped; only the growing thread uses it
};

}  // namespace PPTXAdapter
