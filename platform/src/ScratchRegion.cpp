#include <Platform/ScratchRegion.hpp>

#include <sys/mman.h>

#include <cstdint>
#include <functional>

namespace Platform {

ScratchRegion::ScratchRegion(std::size_t capacity) {
    if (capacity == 0) return;
    void* reserved =
        mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return;  // everything from the heap
    base_ = static_cast<std::byte*>(reserved);
    capacity_ = capacity;
}

ScratchRegion::~ScratchRegion() {
    if (base_) munmap(base_, capacity_);
}

void* ScratchRegion::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (base_ && bytes <= capacity_) {
        // Room for the worst alignment padding is taken with the bytes, so one atomic step
        // claims a piece that fits whatever the start turns out to be.
        const std::size_t claim = bytes + alignment - 1;
        const std::size_t start = used_.fetch_add(claim, std::memory_order_relaxed);
        if (start <= capacity_ && claim <= capacity_ - start) {
            const auto address = reinterpret_cast<std::uintptr_t>(base_ + start);
            const std::uintptr_t aligned = (address + alignment - 1) / alignment * alignment;
            return reinterpret_cast<void*>(aligned);
        }
    }
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void ScratchRegion::do_deallocate(void* pointer, std::size_t bytes, std::size_t alignment) {
    if (!holds(pointer)) std::pmr::new_delete_resource()->deallocate(pointer, bytes, alignment);
}

bool ScratchRegion::holds(const void* pointer) const noexcept {
    // Compared as addresses: the pointer may lie outside the reservation altogether.
    const std::less<const void*> before;
    return base_ && !before(pointer, base_) && before(pointer, base_ + capacity_);
}

}  // namespace Platform
