#pragma once
// The process's memory: mapping a large buffer's pages before it is filled.
#include <Platform/Tasks.hpp>

#include <cstddef>

namespace Platform {

/// Asks the system to map the pages of [data, data + bytes) now, a stretch per thread of the
/// pool: a buffer of many megabytes filled by one thread would otherwise take its page faults one
/// at a time on that thread. Only a hint; pages it does not map are mapped when first written.
void mapAhead(void* data, std::size_t bytes, ThreadPool& pool = ThreadPool::shared());

}  // namespace Platform
