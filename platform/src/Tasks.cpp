#include "Platform/Tasks.hpp"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace Platform {

// ---- Cancellation ----

namespace {
thread_local std::optional<CancellationToken> currentToken;
}  // namespace

CancellationToken::CancellationToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

void CancellationToken::cancel() const {
    flag_->store(true, std::memory_order_release);
}

bool CancellationToken::isCancelled() const {
    return flag_->load(std::memory_order_acquire) || (parent_ && parent_->isCancelled());
}

CancellationToken CancellationToken::child() const {
    CancellationToken token;
    token.parent_ = std::make_shared<const CancellationToken>(*this);
    return token;
}

CancellationScope::CancellationScope(CancellationToken token) : previous_(std::move(currentToken)) {
    currentToken = std::move(token);
}

CancellationScope::~CancellationScope() {
    currentToken = std::move(previous_);
}

CancellationToken currentCancellationToken() {
    return currentToken ? *currentToken : CancellationToken();
}

void checkCancellation() {
    if (currentToken && currentToken->isCancelled()) throw CancellationError();
}

// ---- Urgent work ----

namespace {
thread_local bool urgentWork = false;
}  // namespace

UrgentWork::UrgentWork(bool urgent) : previous_(urgentWork) {
    urgentWork = urgent;
}

UrgentWork::~UrgentWork() {
    urgentWork = previous_;
}

// ---- ThreadPool ----

namespace {

// A worker that runs wherever the scheduler puts it.
constexpr int noCPU = -1;

// The process's affinity, read from its main thread: a pool worker kept on one CPU would
// otherwise answer for itself.
std::optional<cpu_set_t> processAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(getpid(), sizeof set, &set) != 0) return std::nullopt;
    return set;
}

std::vector<int> usableCPUs() {
    std::vector<int> cpus;
    if (const auto set = processAffinity())
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &*set)) cpus.push_back(cpu);
    return cpus;
}

// The CPUs the workers are kept on, in the order they start, `noCPU` for those that run
// anywhere. The caller's own CPU comes last: the caller goes on running there.
std::vector<int> workerCPUs(std::size_t threadCount, WorkerPlacement placement) {
    std::vector<int> cpus = placement == WorkerPlacement::ownCPU ? usableCPUs() : std::vector<int>();
    const int callers = sched_getcpu();
    std::stable_partition(cpus.begin(), cpus.end(), [&](int cpu) { return cpu != callers; });
    cpus.resize(threadCount, noCPU);
    return cpus;
}

// A worker's body, which catches its jobs' errors: one that escapes it ends the program, as
// from a std::thread.
void* runThreadBody(void* body) noexcept {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return nullptr;
}

pthread_t startThread(std::function<void()>& body, const pthread_attr_t* attributes) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_t thread{};
    const int failed = pthread_create(&thread, attributes, runThreadBody, owned.get());
    if (failed != 0) {
        body = std::move(*owned);  // for another try
        throw std::system_error(failed, std::generic_category(), "cannot start a worker");
    }
    owned.release();  // the thread's now
    return thread;
}

// Starts `body` on a thread of its own, kept on `cpu` from its first instruction. A thread
// that sets its CPU itself first runs where the scheduler puts it, which under some virtual
// machines is the CPU of the thread that started it: while that thread stays busy, the new
// one waits a millisecond or more for its time slice, other CPUs idle. Where the CPU cannot
// be set, the thread runs wherever the scheduler puts it.
pthread_t startWorkerThread(std::function<void()> body, int cpu) {
    if (cpu != noCPU) {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            std::optional<pthread_t> thread;
            if (pthread_attr_setaffinity_np(&attributes, sizeof one, &one) == 0) {
                try {
                    thread = startThread(body, &attributes);
                } catch (const std::system_error&) {
                    // tried again below, without the CPU
                }
            }
            pthread_attr_destroy(&attributes);
            if (thread) return *thread;
        }
    }
    return startThread(body, nullptr);
}

}  // namespace

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::deque<std::function<void()>> urgentQueue;
    // The urgent queue's length, read without the lock by helpers deciding whether to make way.
    std::atomic<std::size_t> urgentQueued{0};
    bool stopping = false;
    std::size_t threadCount = 0;
    // The first worker starts the others into `others`, and has done so by the time it ends.
    pthread_t first{};
    std::vector<pthread_t> others;

    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty() || !urgentQueue.empty(); });
                if (!urgentQueue.empty()) {
                    job = std::move(urgentQueue.front());
                    urgentQueue.pop_front();
                    urgentQueued.store(urgentQueue.size(), std::memory_order_relaxed);
                } else if (!queue.empty()) {
                    job = std::move(queue.front());
                    queue.pop_front();
                } else {
                    return;  // stopping, and everything queued has run
                }
            }
            try {
                job();
            } catch (...) {
                // A job has nowhere to report to; TaskGroup catches its own errors.
            }
        }
    }
};

ThreadPool::ThreadPool(std::size_t threadCount, WorkerPlacement placement) : state_(std::make_shared<State>()) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    std::vector<int> cpus = workerCPUs(threadCount, placement);
    state_->threadCount = threadCount;
    state_->others.reserve(threadCount - 1);
    // Starting a thread costs a few hundred microseconds under some virtual machines. The
    // first worker starts the others, so that the caller goes on at once and its first jobs
    // are taken as soon as that worker is up.
    const int firstCPU = cpus.front();
    state_->first = startWorkerThread(
        [state = state_.get(), cpus = std::move(cpus)] {
            for (std::size_t i = 1; i < cpus.size(); ++i) {
                try {
                    state->others.push_back(startWorkerThread([state] { state->work(); }, cpus[i]));
                } catch (const std::exception&) {
                    break;  // out of threads or memory: the pool works with those it has
                }
            }
            state->work();
        },
        firstCPU);
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    pthread_join(state_->first, nullptr);
    for (const pthread_t worker : state_->others) pthread_join(worker, nullptr);
}

std::size_t usableCPUCount() {
    if (const auto set = processAffinity()) return static_cast<std::size_t>(CPU_COUNT(&*set));
    return std::thread::hardware_concurrency();
}

ThreadPool& ThreadPool::shared() {
    // Never destroyed: jobs still queued at exit must not meet a dead pool. Two workers at
    // least, so one long job never holds up every other submitted job.
    static ThreadPool* const pool = new ThreadPool(std::max<std::size_t>(2, usableCPUCount()), WorkerPlacement::ownCPU);
    return *pool;
}

void ThreadPool::submit(std::function<void()> job) {
    if (urgentWork) {
        return submitHelper(
            [job = std::move(job)] {
                const UrgentWork urgency;
                job();
            },
            true);
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

void ThreadPool::submitHelper(std::function<void()> helper, bool urgent) {
    if (!urgent) return submit(std::move(helper));
    {
        std::lock_guard lock(state_->mutex);
        state_->urgentQueue.push_back(std::move(helper));
        state_->urgentQueued.store(state_->urgentQueue.size(), std::memory_order_relaxed);
    }
    state_->wake.notify_one();
}

std::size_t ThreadPool::threadCount() const {
    return state_->threadCount;
}

// ---- TaskGroup ----

namespace {

// Shared by the caller and its helpers. Every index is claimed exactly once and
// marked finished after it ran or was skipped; the caller returns only once all
// are finished, so `job` (the caller's) is never touched after that. Helpers
// that start later find nothing left to claim and touch only this state.
struct GroupState {
    GroupState(std::size_t jobCount, const std::function<void(std::size_t)>& jobFunction)
        : count(jobCount), job(&jobFunction) {}

    const std::size_t count;
    const std::function<void(std::size_t)>* const job;
    const CancellationToken token = currentCancellationToken();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::atomic<bool> failed{false};

    std::mutex mutex;
    std::condition_variable allFinished;
    std::size_t failedIndex = 0;
    std::exception_ptr error;

    // `urgentQueued`: for a helper of ordinary work, its pool's count of urgent helpers waiting;
    // it leaves once there are some. The caller never leaves, so every job is still taken.
    void runJobs(const std::atomic<std::size_t>* urgentQueued = nullptr) {
        for (std::size_t index = next++; index < count; index = next++) {
            if (!failed.load(std::memory_order_acquire)) run(index);
            markFinished();
            if (urgentQueued && urgentQueued->load(std::memory_order_relaxed) > 0) return;
        }
    }

    void run(std::size_t index) {
        try {
            (*job)(index);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!error || index < failedIndex) {
                error = std::current_exception();
                failedIndex = index;
            }
            failed.store(true, std::memory_order_release);
        }
    }

    void markFinished() {
        if (finished.fetch_add(1) + 1 == count) {
            std::lock_guard lock(mutex);
            allFinished.notify_all();
        }
    }

    std::exception_ptr takeError() {
        std::lock_guard lock(mutex);
        return std::exchange(error, nullptr);
    }

    void waitForAll() {
        std::unique_lock lock(mutex);
        allFinished.wait(lock, [&] { return finished.load() == count; });
    }
};

}  // namespace

void TaskGroup::forEach(std::size_t count, const std::function<void(std::size_t)>& job, ThreadPool& pool,
                        std::size_t threadsAtMost) {
    if (count == 0) return;
    auto state = std::make_shared<GroupState>(count, job);
    const std::size_t helpers = std::min({count - 1, pool.threadCount(), std::max<std::size_t>(threadsAtMost, 1) - 1});
    const bool urgent = urgentWork;
    // The pool outlives every job it runs, so its count does too.
    const std::atomic<std::size_t>* const urgentQueued = urgent ? nullptr : &pool.state_->urgentQueued;
    for (std::size_t i = 0; i < helpers; ++i) {
        pool.submitHelper(
            [state, urgent, urgentQueued] {
                CancellationScope scope(state->token);
                const UrgentWork urgency(urgent);
                state->runJobs(urgentQueued);
            },
            urgent);
    }
    // The caller takes jobs too, so it never waits on a helper still queued
    // behind it: nested groups on a busy pool cannot deadlock.
    state->runJobs();
    state->waitForAll();
    // Take the error out, so a helper dropping the state last never frees the
    // exception the caller is handling.
    if (const std::exception_ptr error = state->takeError()) std::rethrow_exception(error);
}

}  // namespace Platform
