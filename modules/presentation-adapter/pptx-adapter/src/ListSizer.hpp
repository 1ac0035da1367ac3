#pragma once
// Grows one of the deck's lists while its parts are still being read. Making a list's elements
// is one thread's work, megabytes of it on a large deck; done after the last part is read, it
// would stand alone between reading and filling. Here every part adds its count once read, and
// whichever thread then finds the list free grows it to what the parts read so far hold, while
// the other threads go on reading. Only the length is decided here: the elements are filled in
// job order once every count is known.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace PPTXAdapter {

template <class Element>
class ListSizer {
public:
    // `xmlBytes`: the markup of every part that will be added, which the list's room is
    // estimated from once enough of it has been read.
    ListSizer(std::vector<Element>& list, std::size_t xmlBytes) : list_(list), xmlBytes_(xmlBytes) {}

    // A part has been read: `elements` more for the list, from `partXMLBytes` of markup. Safe from
    // any thread; returns at once when another thread is growing the list.
    void add(std::size_t elements, std::size_t partXMLBytes) {
        elements_.fetch_add(elements, std::memory_order_relaxed);
        readXMLBytes_.fetch_add(partXMLBytes, std::memory_order_relaxed);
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

    // Once every part has been added and no add is running: the list at its full length.
    void finish() {
        const std::size_t length = elements_.load(std::memory_order_relaxed);
        if (list_.capacity() < length) list_.reserve(length);
        list_.resize(length);
    }

private:
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag.store(false, std::memory_order_release); }
    };

    // Until this share of the markup is read, the list's room doubles as it is needed; from then
    // on it is estimated from what was read, with a margin, so that it is seldom moved.
    static constexpr std::size_t estimateFromOneIn = 8;

    void grow(std::size_t length) {
        if (length > list_.capacity()) list_.reserve(room(length));
        list_.resize(length);
    }

    std::size_t room(std::size_t length) const {
        const std::size_t read = readXMLBytes_.load(std::memory_order_relaxed);
        const std::size_t doubled = std::max(length, 2 * list_.capacity());
        if (read == 0 || read * estimateFromOneIn < xmlBytes_) return doubled;
        // Half as much again as the parts read so far promise for all of the markup.
        const double estimate =
            static_cast<double>(length) * static_cast<double>(xmlBytes_) / static_cast<double>(read) * 1.5;
        return std::max(doubled, static_cast<std::size_t>(estimate));
    }

    std::vector<Element>& list_;
    const std::size_t xmlBytes_;
    std::atomic<std::size_t> elements_{0};
    std::atomic<std::size_t> readXMLBytes_{0};
    std::atomic<bool> growing_{false};
};

}  // namespace PPTXAdapter
