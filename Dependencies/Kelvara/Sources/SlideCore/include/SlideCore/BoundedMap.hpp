#pragma once
// Runs one operation over many items in parallel with a bound on how many run
// at once, and gives the results in item order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Platform/Tasks.hpp>

namespace SlideCore {

/// Runs job(0) ..< job(count) with at most `maxConcurrent` running at once on
/// the shared pool and the calling thread (which takes jobs too, so a job
/// running on the pool may call this without starving it). Jobs start in
/// index order, each as an earlier one ends, under a token that follows the
/// caller's cancellation. The first job to fail (in the order they end)
/// cancels the running ones and stops the rest from starting; once the running
/// ones have ended its error is rethrown. Throws SlideError::invalidModel when
/// `maxConcurrent` is below 1 (before anything else, also for no jobs), and
/// Platform::CancellationError when the caller is cancelled.
void boundedForEach(std::size_t count, std::int64_t maxConcurrent, const std::function<void(std::size_t)>& job,
                    Platform::ThreadPool& pool = Platform::ThreadPool::shared());

/// `operation` on every item as boundedForEach runs it, the results in item
/// order whatever order they were made in. `operation` is called from several
/// threads at once.
template <class Item, class Operation>
std::vector<std::invoke_result_t<Operation&, const Item&>> boundedMap(
    const std::vector<Item>& items, std::int64_t maxConcurrent, Operation operation,
    Platform::ThreadPool& pool = Platform::ThreadPool::shared()) {
    using Result = std::invoke_result_t<Operation&, const Item&>;
    std::vector<std::optional<Result>> slots(items.size());
    boundedForEach(
        items.size(), maxConcurrent, [&](std::size_t index) { slots[index].emplace(operation(items[index])); }, pool);
    std::vector<Result> results;
    results.reserve(slots.size());
    for (auto& slot : slots) results.push_back(std::move(*slot));
    return results;
}

}  // namespace SlideCore
