#pragma once
// The process's memory: mapping a large buffer's pages before it is filled.
#include <Platform/Tasks.hpp>

#include <cstddef>
#include <vector>

namespace Platform {

/// Asks the system to map the pages of [data, data + bytes) now, a stretch per thread of the
/// pool: a buffer of many megabytes filled by one thread would otherwise take its page faults one
/// at a time on that thread. Only a hint; pages it does not map are mapped when first written.
void mapAhead(void* data, std::size_t bytes, ThreadPool& pool = ThreadPool::shared());

/// Asks the system to map the pages of [data, data + bytes) now, on this thread, in one call: for
/// a buffer filled a stretch at a time, too short to share out, whose pages would otherwise each
/// take a fault of their own. Only a hint, as mapAhead.
void mapNow(void* data, std::size_t bytes);

/// From here on, lets the main thread's heap grow in large pages where the system gives them,
/// and keeps what it grows: for a program about to make many megabytes of small allocations on
/// its main thread, whose pages' first use would otherwise cost more than filling them (under
/// some virtual machines, microseconds a page). The first pages it grows, up to its first large
/// page, are mapped at once on the shared pool. The heap then takes up to a large page more than
/// it uses. It changes the allocator's settings for the whole process: only for a short-lived
/// program of its own, such as a preview. Does nothing where the allocator or system lacks them.
void growMainHeapInLargePages();

/// Maps about `bytes` of this thread's heap now, a few calls in all, the first time a thread asks:
/// for a worker about to build and drop many small blocks, whose heap would otherwise grow a page at
/// a time, each page's first use a fault of its own (under some virtual machines, microseconds a
/// page). The pages serve the thread's next blocks where the allocator keeps what is freed, as it
/// does once growMainHeapInLargePages was asked; elsewhere it may give them back. Only a hint.
void readyThreadHeap(std::size_t bytes);

/// Gives `list` room for `count` elements, its new pages mapped ahead on the pool, for a list
/// about to be filled to that length.
template <class T>
void reserveMapped(std::vector<T>& list, std::size_t count, ThreadPool& pool = ThreadPool::shared()) {
    list.reserve(count);
    mapAhead(list.data(), count * sizeof(T), pool);
}

/// Gives `list` room for `count` elements, their pages mapped now on this thread: for a list of
/// large elements about to be filled, too short to share out.
template <class T>
void reserveMappedNow(std::vector<T>& list, std::size_t count) {
    list.reserve(count);
    mapNow(list.data(), count * sizeof(T));
}

/// Zeroed memory of its own mapping, in large pages (2 MB on x86-64) where the system gives
/// them: a buffer of megabytes written once, such as an image, then takes a few page faults
/// instead of one for each 4 KB. A last large page the buffer uses less than half of stays in
/// small pages, as the pages written all count as the process's memory; one it uses at least
/// half of is taken whole, its first use costing far less than that of its small pages (pages
/// readied ahead keep their last one in small pages: their first use is already out of the
/// way). Every page is mapped and touched as the buffer is made, a stretch per thread of the
/// shared pool, as the buffer is to be written whole: its writer then takes no page's first
/// use. Empty when the system refuses the mapping.
class LargePageBuffer {
public:
    explicit LargePageBuffer(std::size_t bytes);
    ~LargePageBuffer();
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;

    /// Readies the pages of the next buffer of at most `bytes`: a thread of the pool maps them
    /// and touches each, while the caller goes on with other work. Where a page's first touch
    /// is costly (under some virtual machines even a mapped page costs one on first use), the
    /// buffer's writer is then spared it. The next buffer the calling thread makes takes these
    /// pages when it fits in them with less than a large page to spare; otherwise they are given
    /// back. Other threads' buffers leave them alone. A buffer wanted before a worker was free to
    /// start on them takes them untouched rather than wait. For a program that knows early the
    /// size of the first large buffer it will fill.
    static void readyAhead(std::size_t bytes, ThreadPool& pool = ThreadPool::shared());

    std::byte* data() const { return data_; }
    std::size_t size() const { return size_; }
    /// Whether the buffer took the pages readyAhead readied.
    bool tookReadiedPages() const { return tookReadiedPages_; }

private:
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // from data_, whole pages
    bool tookReadiedPages_ = false;
};

}  // namespace Platform
