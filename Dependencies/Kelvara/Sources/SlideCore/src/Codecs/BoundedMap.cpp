#include "SlideCore/BoundedMap.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

/// One run of boundedForEach, shared with the lanes on the pool. A lane that
/// starts after the run has ended finds nothing left to claim and never calls
/// the job, which lives on the caller's stack.
struct BoundedRun {
    // Spelled out: not every compiler the project builds with takes parenthesised aggregate
    // initialisation through make_shared yet.
    BoundedRun(const std::function<void(std::size_t)>* job_, std::size_t count_, Platform::CancellationToken token_)
        : job(job_), count(count_), token(std::move(token_)) {}

    const std::function<void(std::size_t)>* job;
    std::size_t count;
    Platform::CancellationToken token;  // follows the caller's; cancelled on the first failure

    std::mutex mutex;
    std::condition_variable ended;
    std::size_t next = 0;
    std::size_t running = 0;
    std::exception_ptr failure;

    bool finished() const { return running == 0 && (failure || next == count); }

    /// Runs jobs one after another until none is left or one has failed.
    void lane() {
        const Platform::CancellationScope scope(token);
        for (;;) {
            std::size_t index = 0;
            {
                const std::lock_guard lock(mutex);
                if (failure || next == count) return;
                index = next++;
                ++running;
            }
            std::exception_ptr error;
            try {
                Platform::checkCancellation();
                (*job)(index);
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            --running;
            if (error && !failure) {
                failure = error;
                token.cancel();
            }
            ended.notify_all();
        }
    }
};

}  // namespace

void boundedForEach(std::size_t count, std::int64_t maxConcurrent, const std::function<void(std::size_t)>& job,
                    Platform::ThreadPool& pool) {
    if (maxConcurrent < 1) throw SlideError::invalidModel("同時読取数は正の整数が必要です");
    Platform::checkCancellation();
    if (count == 0) return;

    auto run = std::make_shared<BoundedRun>(&job, count, Platform::currentCancellationToken().child());
    const auto lanes = std::min<std::size_t>(count, static_cast<std::size_t>(maxConcurrent));
    for (std::size_t lane = 1; lane < lanes; ++lane) pool.submit([run] { run->lane(); });
    run->lane();
    {
        std::unique_lock lock(run->mutex);
        run->ended.wait(lock, [&] { return run->finished(); });
        if (run->failure) std::rethrow_exception(run->failure);
    }
    Platform::checkCancellation();
}

}  // namespace SlideCore
