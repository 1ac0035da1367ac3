#pragma once
// Memory for short-lived records built on many threads at once and dropped all together: one
// reservation of address space, handed out front to back, and given back to the system in one
// piece when the region ends. The threads' own heaps would keep such memory once it is freed,
// counted as the process's, and handing it back piece by piece costs more than building it.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory_resource>

namespace Platform {

class ScratchRegion final : public std::pmr::memory_resource {
public:
    /// Reserves `capacity` bytes of address space; pages are mapped as they are first written.
    /// Requests past the reservation, or every request when it cannot be made, go to the heap.
    explicit ScratchRegion(std::size_t capacity);
    ~ScratchRegion() override;

    ScratchRegion(const ScratchRegion&) = delete;
    ScratchRegion& operator=(const ScratchRegion&) = delete;

    /// Bytes handed out from the reservation so far.
    std::size_t used() const noexcept { return std::min(used_.load(std::memory_order_relaxed), capacity_); }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    // Memory of the reservation comes back only when the region ends.
    void do_deallocate(void* pointer, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    bool holds(const void* pointer) const noexcept;

    std::byte* base_ = nullptr;
    std::size_t capacity_ = 0;
    std::atomic<std::size_t> used_{0};
};

}  // namespace Platform
