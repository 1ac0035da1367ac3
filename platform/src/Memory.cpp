#include <Platform/Memory.hpp>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform {

namespace {

// Below this a buffer's faults cost less than handing it to the pool.
constexpr std::size_t smallestMappedAhead = 1 << 20;
// Each stretch covers the pages of one page table (2 MB on x86-64 and arm64 with 4 KB pages):
// threads mapping pages under the same table take turns at its lock.
constexpr std::uintptr_t stretchBytes = 2 << 20;

// The whole pages inside [data, data + bytes): the bytes around it may belong to other
// allocations. Empty when there are none.
struct WholePages {
    std::uintptr_t first = 0;
    std::uintptr_t end = 0;
};

constexpr std::size_t largePage = std::size_t{2} << 20;

// A mapping whose start is aligned to large pages, and its whole large pages.
struct LargePageMapping {
    std::byte* data = nullptr;
    std::size_t mapped = 0;
};

[[maybe_unused]] WholePages wholePagesOf(const void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    return end > first ? WholePages{first, end} : WholePages{};
}

}  // namespace

void mapNow(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const WholePages pages = wholePagesOf(data, bytes);
    // A kernel without the advice refuses it; the pages are then mapped on first write.
    if (pages.end > pages.first)
        (void)madvise(reinterpret_cast<void*>(pages.first), pages.end - pages.first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void mapAhead(void* data, std::size_t bytes, ThreadPool& pool) {
#ifdef MADV_POPULATE_WRITE
    if (bytes < smallestMappedAhead) return;
    const WholePages pages = wholePagesOf(data, bytes);
    const std::uintptr_t first = pages.first;
    const std::uintptr_t end = pages.end;
    if (end <= first) return;
    const std::uintptr_t firstStretch = first / stretchBytes;
    const std::size_t stretches = (end - 1) / stretchBytes - firstStretch + 1;
    TaskGroup::forEach(
        stretches,
        [&](std::size_t stretch) {
            const std::uintptr_t from = std::max(first, (firstStretch + stretch) * stretchBytes);
            const std::uintptr_t to = std::min(end, (firstStretch + stretch + 1) * stretchBytes);
            // A kernel without the advice refuses it; the pages are then mapped on first write.
            (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        },
        pool);
#else
    (void)data;
    (void)bytes;
    (void)pool;
#endif
}

namespace {

// Maps the heap's pages in [from, to) on a worker, one call per large page's stretch, while this
// thread goes on using them: the first small pages and the first large page of a heap just grown,
// which the thread would otherwise take each first use of itself, a large page's in milliseconds
// under some virtual machines. The advice maps pages without writing to them, so it may run while
// the heap's blocks are handed out and filled.
[[maybe_unused]] void mapHeapAhead(std::uintptr_t from, std::uintptr_t to) {
    if (to <= from) return;
    ThreadPool::shared().submit([from, to] {
        for (std::uintptr_t stretch = from; stretch < to;) {
            const std::uintptr_t next = std::min(to, (stretch / largePage + 1) * largePage);
            mapNow(reinterpret_cast<void*>(stretch), next - stretch);
            stretch = next;
        }
    });
}

}  // namespace

void readyThreadHeap(std::size_t bytes) {
    thread_local bool readied = false;
    if (readied) return;
    readied = true;
    // Blocks this small come from the thread's own heap, never from mappings of their own.
    constexpr std::size_t blockBytes = 64 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / blockBytes + 1);
    for (std::size_t readiedBytes = 0; readiedBytes < bytes; readiedBytes += blockBytes) {
        void* block = std::malloc(blockBytes);
        if (block == nullptr) break;
        mapNow(block, blockBytes);
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

void growMainHeapInLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Address space the heap takes at once: its untouched pages cost nothing.
    constexpr std::size_t headroom = std::size_t{32} << 20;
    // Blocks up to this size come from the heap rather than mappings of their own, so that
    // they too land in its large pages and reuse what was freed.
    constexpr std::size_t largestHeapBlock = std::size_t{1} << 20;
    constexpr std::size_t defaultTopPad = 128 * 1024;  // glibc's own, restored once the heap has grown
    // Never given back: the large pages would go with it, and the program is short-lived.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * headroom));
    // A block larger than the heap's free room makes the heap grow, and by the headroom more.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(headroom));
    mallopt(M_TOP_PAD, static_cast<int>(headroom));
    // Free room inside the heap takes such blocks first: a few more may be needed before it grows.
    constexpr std::size_t blocksAtMost = 8;
    std::array<void*, blocksAtMost> blocks{};
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    for (void*& block : blocks) {
        block = std::malloc(headroom / 2);
        if (block == nullptr || reinterpret_cast<std::uintptr_t>(sbrk(0)) != before) break;
    }
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) / largePage * largePage;
    const std::uintptr_t first = (before + largePage - 1) / largePage * largePage;
    // The new stretch's whole large pages, which the advice makes a mapping of their own.
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    mapHeapAhead(before, std::min(end, first + largePage));
    for (void* block : blocks) std::free(block);
    mallopt(M_TOP_PAD, static_cast<int>(defaultTopPad));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestHeapBlock));
#endif
}

namespace {

// How a buffer's last large page is mapped when the buffer only partly fills it.
enum class LastLargePage {
    // In small pages: only the pages the buffer uses count as the process's memory.
    small,
    // Whole when the buffer uses at least half of it: a buffer the caller waits for then
    // takes one large page's first use instead of up to 512 small ones, which cost
    // milliseconds under some virtual machines, for at most half a large page of memory.
    wholeWhenMostlyUsed,
};

// Maps `bytes` in large pages where the system gives them; empty when it refuses. The pages
// are left for whoever touches them first.
LargePageMapping mapLargePages(std::size_t bytes, LastLargePage last) {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * largePage) return {};
    const std::size_t mapped = (bytes + largePage - 1) / largePage * largePage;
    // One large page more than needed, so that a stretch aligned to large pages fits
    // in it; what lies outside that stretch is given back at once.
    void* reserved =
        mmap(nullptr, mapped + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return {};
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + largePage - 1) / largePage * largePage;
    if (aligned > start) munmap(reserved, aligned - start);
    const std::uintptr_t end = start + mapped + largePage;
    if (end > aligned + mapped) munmap(reinterpret_cast<void*>(aligned + mapped), end - (aligned + mapped));
    LargePageMapping mapping{reinterpret_cast<std::byte*>(aligned), mapped};
#ifdef MADV_HUGEPAGE
    // Only a hint: a system without large pages maps small ones as they are written.
    std::size_t advised = bytes / largePage * largePage;
    if (last == LastLargePage::wholeWhenMostlyUsed && bytes - advised >= largePage / 2) advised = mapped;
    if (advised > 0) (void)madvise(mapping.data, advised, MADV_HUGEPAGE);
#endif
    return mapping;
}

// Maps every page of [data, data + bytes), still zero and of a mapping no one else uses yet,
// by writing a zero byte to each, so that the pages' first use is over before their writer
// comes. Not by asking the system to map the range: that holds the process's address-space
// lock the whole time, and under some virtual machines a large page takes milliseconds to
// map, while every other thread that grows its heap or maps memory waits for the lock. A
// write's fault takes only the lock of its own mapping.
void touchPages(std::byte* data, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    volatile std::byte* pages = data;
    for (std::size_t offset = 0; offset < bytes; offset += page) pages[offset] = std::byte{0};
}

// Stretches of a new buffer touched by one thread each: under some virtual machines each
// page's first use costs microseconds even once mapped, and threads pay it side by side,
// up to about four of them.
constexpr std::size_t touchedTogether = std::size_t{1} << 20;

// Maps and touches every page of [data, data + bytes) on the pool's workers and this thread,
// a stretch each, so that the buffer's writer finds them ready.
void touchPagesTogether(std::byte* data, std::size_t bytes, ThreadPool& pool) {
    const std::size_t stretches = (bytes + touchedTogether - 1) / touchedTogether;
    TaskGroup::forEach(
        stretches,
        [&](std::size_t stretch) {
            const std::size_t from = stretch * touchedTogether;
            touchPages(data + from, std::min(touchedTogether, bytes - from));
        },
        pool);
}

// The touching of readied pages, by a worker or by no one: a buffer wanted before any
// worker was free to start it takes the pages as they are, rather than wait.
struct Touching {
    std::atomic<bool> claimed{false};
    std::promise<void> promise;
    std::future<void> done = promise.get_future();
};

// The pages readied for the next large-page buffer, while they are not taken.
struct ReadiedPages {
    std::mutex mutex;
    LargePageMapping mapping;
    std::size_t bytes = 0;
    std::thread::id owner;               // the thread that readied them, the one whose buffer they are for
    std::shared_ptr<Touching> touching;  // until it is done, only its worker uses the mapping
};

ReadiedPages& readiedPages() {
    static ReadiedPages pages;
    return pages;
}

// The readied pages for a buffer of `bytes`, if any and it fits; else none, and they are given back.
LargePageMapping takeReadiedPages(std::size_t bytes) {
    ReadiedPages& readied = readiedPages();
    const std::lock_guard lock(readied.mutex);
    // Other threads' buffers leave them alone: a picture decoded on a worker meanwhile can
    // be as large as the image its drawing thread readied them for.
    if (readied.mapping.data == nullptr || std::this_thread::get_id() != readied.owner) return {};
    const LargePageMapping mapping = std::exchange(readied.mapping, {});
    if (readied.touching->claimed.exchange(true)) readied.touching->done.wait();
    readied.touching.reset();
    // Taken by a buffer that fits in them and leaves less than a large page unused: a
    // smaller one would keep readied pages the process then never uses.
    if (bytes <= readied.bytes && readied.bytes - bytes < largePage) return mapping;
    munmap(mapping.data, mapping.mapped);
    return {};
}

}  // namespace

LargePageBuffer::LargePageBuffer(std::size_t bytes) {
    if (bytes == 0) return;
    LargePageMapping mapping = takeReadiedPages(bytes);
    tookReadiedPages_ = mapping.data != nullptr;
    if (mapping.data == nullptr) {
        mapping = mapLargePages(bytes, LastLargePage::wholeWhenMostlyUsed);
        if (mapping.data == nullptr) return;
        touchPagesTogether(mapping.data, bytes, ThreadPool::shared());
    }
    data_ = mapping.data;
    size_ = bytes;
    mapped_ = mapping.mapped;
}

void LargePageBuffer::readyAhead(std::size_t bytes, ThreadPool& pool) {
    ReadiedPages& readied = readiedPages();
    const std::lock_guard lock(readied.mutex);
    if (readied.mapping.data != nullptr) return;
    // Its worker maps every page as it touches them, large and small. Readied ahead, their
    // first use costs the caller nothing: they take no more memory than they must.
    const LargePageMapping mapping = mapLargePages(bytes, LastLargePage::small);
    if (mapping.data == nullptr) return;
    readied.mapping = mapping;
    readied.bytes = bytes;
    readied.owner = std::this_thread::get_id();
    readied.touching = std::make_shared<Touching>();
    pool.submit([touching = readied.touching, mapping, bytes] {
        if (touching->claimed.exchange(true)) return;
        touchPages(mapping.data, bytes);
        touching->promise.set_value();
    });
}

LargePageBuffer::~LargePageBuffer() {
    if (data_ != nullptr) munmap(data_, mapped_);
}

}  // namespace Platform
