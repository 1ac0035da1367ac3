#pragma once
// A fixed thread pool, task groups whose results come back in job order, and
// cooperative cancellation: a token per job, checked with checkCancellation().
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

/// Thrown by checkCancellation(); never one of the system's own error types.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "the operation was cancelled"; }
};

/// A shared flag: copies observe the same cancellation.
class CancellationToken {
public:
    CancellationToken();
    void cancel() const;
    bool isCancelled() const;

    /// A new token that is cancelled when it is cancelled itself or when this
    /// one is; cancelling the child leaves this one alone. Lets a group of jobs
    /// be stopped together while still following the caller's cancellation.
    CancellationToken child() const;

private:
    std::shared_ptr<std::atomic<bool>> flag_;
    std::shared_ptr<const CancellationToken> parent_;
};

/// Binds a token to the current thread for the scope's lifetime.
class CancellationScope {
public:
    explicit CancellationScope(CancellationToken token);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    std::optional<CancellationToken> previous_;
};

/// The token bound to this thread, or a token nobody cancels.
CancellationToken currentCancellationToken();

/// Throws CancellationError when the current thread's token is cancelled.
void checkCancellation();

/// The CPUs this process may run on (its affinity: taskset, cpusets), not the machine's: a pool
/// wider than that only makes its threads take turns. The same from any of its threads, those
/// kept on one CPU included.
std::size_t usableCPUCount();

/// Marks the work this thread does in the scope as urgent: the one piece of work that everything
/// else waits on. The helpers of the task groups it starts, and the jobs it submits, are taken
/// from a pool before the jobs already queued there, and a helper of an ordinary group makes way
/// for them between two of its group's jobs (the group's caller and its other helpers take what
/// is left). Urgent helpers and jobs run under the same mark, so that what they start is urgent
/// too. `UrgentWork(false)` marks a scope of urgent work that starts work in the background.
class UrgentWork {
public:
    explicit UrgentWork(bool urgent = true);
    ~UrgentWork();
    UrgentWork(const UrgentWork&) = delete;
    UrgentWork& operator=(const UrgentWork&) = delete;

private:
    bool previous_;
};

/// Where a pool's workers run. `ownCPU`: each worker stays on a CPU of its own, of those the
/// process may run on (workers beyond that many run anywhere). Workers woken together and left
/// to the scheduler are often put on a CPU another of them is running on, where they wait out
/// its time slice, milliseconds, while other CPUs idle; a task group then waits on them.
enum class WorkerPlacement { anywhere, ownCPU };

/// A fixed set of worker threads running submitted jobs first in, first out, urgent task group
/// helpers first.
class ThreadPool {
public:
    explicit ThreadPool(std::size_t threadCount, WorkerPlacement placement = WorkerPlacement::anywhere);
    ~ThreadPool();  // runs the queued jobs, then joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// One worker per CPU the process may run on (at least two), each on its own CPU, created on
    /// first use.
    static ThreadPool& shared();

    /// Queues `job`; first in, first out, unless the calling thread's work is urgent (UrgentWork).
    void submit(std::function<void()> job);
    std::size_t threadCount() const;

private:
    friend class TaskGroup;
    void submitHelper(std::function<void()> helper, bool urgent);

    struct State;
    std::shared_ptr<State> state_;
};

/// Runs `job` on the pool under the caller's cancellation token; the future
/// gives its result or rethrows its error. A job already running on the same
/// pool should not wait on such a future: every worker could end up waiting.
template <class Job>
std::future<std::invoke_result_t<Job&>> runOnPool(Job job, ThreadPool& pool = ThreadPool::shared()) {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job&>()>>(std::move(job));
    auto future = task->get_future();
    pool.submit([task, token = currentCancellationToken()] {
        const CancellationScope scope(token);
        (*task)();
    });
    return future;
}

/// Runs jobs 0 ..< count concurrently. The calling thread takes jobs too, so a
/// job may itself run a task group without deadlock. Every job runs under the
/// caller's cancellation token. When a job throws, jobs not yet started are
/// skipped, and once every started job has ended the error of the
/// lowest-numbered failed job is rethrown.
class TaskGroup {
public:
    /// `threadsAtMost` counts the caller's thread: work that runs beside the one thread everything
    /// waits on leaves it a CPU by taking one thread fewer than the pool has.
    static void forEach(std::size_t count, const std::function<void(std::size_t)>& job,
                        ThreadPool& pool = ThreadPool::shared(),
                        std::size_t threadsAtMost = std::numeric_limits<std::size_t>::max());

    /// The jobs' results in job order, whatever order they finished in.
    template <class T>
    static std::vector<T> map(std::size_t count, const std::function<T(std::size_t)>& job,
                              ThreadPool& pool = ThreadPool::shared()) {
        std::vector<std::optional<T>> slots(count);
        forEach(
            count, [&](std::size_t index) { slots[index].emplace(job(index)); }, pool);
        std::vector<T> results;
        results.reserve(count);
        for (auto& slot : slots) results.push_back(std::move(*slot));
        return results;
    }
};

}  // namespace Platform
