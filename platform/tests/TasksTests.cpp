#include <Platform/Memory.hpp>
#include <Platform/ScratchRegion.hpp>
#include <Platform/Tasks.hpp>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Platform;
using namespace std::chrono_literals;

struct IndexedFailure : std::runtime_error {
    explicit IndexedFailure(std::size_t at) : std::runtime_error("job " + std::to_string(at)), index(at) {}
    std::size_t index;
};

TEST(Tasks, ResultsComeBackInJobOrder) {
    ThreadPool pool(4);
    std::vector<int> delays(40);
    std::mt19937 random(7);
    for (auto& delay : delays) delay = static_cast<int>(random() % 3);
    const auto results = TaskGroup::map<std::string>(
        delays.size(),
        [&](std::size_t index) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delays[index]));
            return std::to_string(index);
        },
        pool);
    ASSERT_EQ(results.size(), delays.size());
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], std::to_string(i));
    EXPECT_TRUE(TaskGroup::map<int>(
                    0, [](std::size_t) { return 1; }, pool)
                    .empty());
}

TEST(Tasks, LowestFailingJobWins) {
    ThreadPool pool(3);
    for (int round = 0; round < 20; ++round) {
        try {
            TaskGroup::forEach(
                30,
                [](std::size_t index) {
                    // Later failures finish first, so "first thrown" is not "lowest".
                    if (index == 5 || index == 6 || index == 9) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(12 - index));
                        throw IndexedFailure(index);
                    }
                },
                pool);
            ADD_FAILURE() << "no error";
        } catch (const IndexedFailure& failure) {
            EXPECT_EQ(failure.index, 5u);
        }
    }
}

TEST(Tasks, FailureStopsNewJobsAndWaitsForStartedOnes) {
    ThreadPool pool(2);
    std::atomic<int> started{0};
    std::atomic<int> running{0};
    EXPECT_THROW(TaskGroup::forEach(
                     1000,
                     [&](std::size_t index) {
                         ++started;
                         ++running;
                         std::this_thread::sleep_for(1ms);
                         --running;
                         if (index == 0) throw std::logic_error("stop");
                     },
                     pool),
                 std::logic_error);
    EXPECT_EQ(running.load(), 0);  // nothing still running after the error came back
    EXPECT_LT(started.load(), 1000);
}

TEST(Tasks, JobsSeeTheCallersCancellation) {
    ThreadPool pool(3);
    CancellationToken token;
    CancellationScope scope(token);
    token.cancel();
    std::vector<char> sawCancellation(12, 0);
    TaskGroup::forEach(
        sawCancellation.size(),
        [&](std::size_t index) {
            std::this_thread::sleep_for(1ms);  // lets the helpers take some jobs
            sawCancellation[index] = currentCancellationToken().isCancelled();
        },
        pool);
    EXPECT_EQ(sawCancellation, std::vector<char>(sawCancellation.size(), 1));
    EXPECT_THROW(TaskGroup::forEach(
                     4, [](std::size_t) { checkCancellation(); }, pool),
                 CancellationError);
}

TEST(Tasks, CancellationScopesNest) {
    EXPECT_NO_THROW(checkCancellation());
    CancellationToken outer;
    CancellationScope outerScope(outer);
    {
        CancellationToken inner;
        CancellationScope innerScope(inner);
        inner.cancel();
        EXPECT_THROW(checkCancellation(), CancellationError);
    }
    EXPECT_NO_THROW(checkCancellation());
    const CancellationToken copy = currentCancellationToken();
    copy.cancel();
    EXPECT_TRUE(outer.isCancelled());
}

TEST(Tasks, AChildTokenFollowsItsParentButNotTheOtherWay) {
    const CancellationToken parent;
    const CancellationToken child = parent.child();
    const CancellationToken grandchild = child.child();
    child.cancel();
    EXPECT_TRUE(grandchild.isCancelled());
    EXPECT_FALSE(parent.isCancelled());

    const CancellationToken sibling = parent.child();
    EXPECT_FALSE(sibling.isCancelled());
    parent.cancel();
    EXPECT_TRUE(sibling.isCancelled());
}

TEST(Tasks, RunOnPoolGivesTheResultOrErrorUnderTheCallersToken) {
    ThreadPool pool(2);
    EXPECT_EQ(runOnPool([] { return 42; }, pool).get(), 42);
    EXPECT_THROW(runOnPool([]() -> int { throw std::runtime_error("no"); }, pool).get(), std::runtime_error);

    CancellationToken token;
    CancellationScope scope(token);
    token.cancel();
    EXPECT_THROW(runOnPool([] { checkCancellation(); }, pool).get(), CancellationError);
}

// A group held to fewer threads than the pool has runs every job, never on more threads at once
// than it may use, the caller's among them; held to one, it runs on the caller alone.
TEST(Tasks, AGroupUsesNoMoreThreadsThanItMay) {
    ThreadPool pool(4);
    for (const std::size_t threadsAtMost : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(threadsAtMost);
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        std::atomic<int> done{0};
        std::atomic<bool> offCaller{false};
        const std::thread::id caller = std::this_thread::get_id();
        TaskGroup::forEach(
            24,
            [&](std::size_t) {
                const int now = ++running;
                for (int seen = mostRunning.load(); now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
                }
                if (std::this_thread::get_id() != caller) offCaller = true;
                std::this_thread::sleep_for(1ms);
                --running;
                ++done;
            },
            pool, threadsAtMost);
        EXPECT_EQ(done.load(), 24);
        EXPECT_LE(mostRunning.load(), static_cast<int>(std::max<std::size_t>(threadsAtMost, 1)));
        if (threadsAtMost <= 1) {
            EXPECT_FALSE(offCaller.load());
        }
    }
}

TEST(Tasks, NestedGroupsOnASmallPoolFinish) {
    ThreadPool pool(2);
    std::mutex mutex;
    std::vector<int> seen(8 * 8 * 4, 0);
    TaskGroup::forEach(
        8,
        [&](std::size_t outer) {
            TaskGroup::forEach(
                8,
                [&](std::size_t middle) {
                    TaskGroup::forEach(
                        4,
                        [&](std::size_t inner) {
                            std::this_thread::sleep_for(100us);
                            std::lock_guard lock(mutex);
                            ++seen[(outer * 8 + middle) * 4 + inner];
                        },
                        pool);
                },
                pool);
        },
        pool);
    EXPECT_EQ(seen, std::vector<int>(seen.size(), 1));
}

// A flag set once, waited on with a deadline: a test that fails ends instead of hanging.
class Signal {
public:
    // Notified under the lock: a waiter that wakes may end the signal as soon as it returns.
    void set() {
        std::lock_guard lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return set_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// The order in which jobs on several threads said they ran.
class RunOrder {
public:
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// Runs, on a thread of its own, an urgent group of two jobs on `pool`. Its caller keeps the first
// job it takes until the other has run, so that one is run by a pool helper, as `second`.
// `callerBusy` is set once the group's helpers are queued.
std::thread urgentPair(ThreadPool& pool, Signal& callerBusy, std::function<void()> second) {
    return std::thread([&pool, &callerBusy, second = std::move(second)] {
        const UrgentWork urgency;
        const auto caller = std::this_thread::get_id();
        Signal secondRan;
        TaskGroup::forEach(
            2,
            [&](std::size_t) {
                if (std::this_thread::get_id() == caller) {
                    callerBusy.set();
                    secondRan.waitFor(5s);
                } else {
                    second();
                    secondRan.set();
                }
            },
            pool);
    });
}

// The pool's one worker is held while an ordinary job and an urgent group's helper queue up
// behind it, in that order; freed, it takes the helper first.
TEST(Tasks, UrgentHelpersGoBeforeQueuedJobs) {
    Signal gate, callerBusy, drained;
    ThreadPool pool(1);  // ended first: its jobs use the signals
    RunOrder order;
    pool.submit([&] { gate.waitFor(5s); });
    pool.submit([&] { order.add("ordinary job"); });
    std::thread urgent = urgentPair(pool, callerBusy, [&] { order.add("urgent helper"); });
    ASSERT_TRUE(callerBusy.waitFor(5s));
    gate.set();
    urgent.join();
    pool.submit([&] { drained.set(); });
    ASSERT_TRUE(drained.waitFor(5s));
    EXPECT_EQ(order.entries(), (std::vector<std::string>{"urgent helper", "ordinary job"}));
}

// Jobs that urgent work submits go before those already queued, and run as urgent work, so that
// what they submit does too; urgent work that marks a scope as background queues as usual.
TEST(Tasks, JobsSubmittedByUrgentWorkGoBeforeQueuedJobs) {
    Signal gate, drained;
    ThreadPool pool(1);  // ended first: its jobs use the signals
    RunOrder order;
    pool.submit([&] { gate.waitFor(5s); });
    pool.submit([&] { order.add("ordinary job"); });
    {
        const UrgentWork urgency;
        pool.submit([&] {
            order.add("urgent job");
            pool.submit([&] { order.add("urgent job's own job"); });
        });
        const UrgentWork background(false);
        pool.submit([&] { order.add("background job"); });
    }
    gate.set();
    pool.submit([&] { drained.set(); });
    ASSERT_TRUE(drained.waitFor(5s));
    EXPECT_EQ(order.entries(),
              (std::vector<std::string>{"urgent job", "urgent job's own job", "ordinary job", "background job"}));
}

// A helper of ordinary work leaves its group between two jobs once urgent work waits; the
// group's caller finishes what it left.
TEST(Tasks, OrdinaryHelpersMakeWayForUrgentWork) {
    constexpr std::size_t ordinaryJobs = 100;
    Signal urgentRan, callerBusy;
    std::atomic<std::size_t> ordinaryDone{0};
    std::atomic<std::size_t> ordinaryDoneWhenUrgentRan{ordinaryJobs};
    std::vector<int> ran(ordinaryJobs, 0);
    ThreadPool pool(1);  // ended first: its jobs use everything above
    std::thread ordinary([&] {
        const auto caller = std::this_thread::get_id();
        TaskGroup::forEach(
            ordinaryJobs,
            [&](std::size_t index) {
                // The caller holds the first job it takes, so that only the pool's helper goes on.
                if (std::this_thread::get_id() == caller) urgentRan.waitFor(5s);
                std::this_thread::sleep_for(1ms);
                ++ran[index];
                ++ordinaryDone;
            },
            pool);
    });
    std::this_thread::sleep_for(5ms);  // the helper is well into the ordinary jobs
    std::thread urgent = urgentPair(pool, callerBusy, [&] {
        ordinaryDoneWhenUrgentRan = ordinaryDone.load();
        urgentRan.set();
    });
    urgent.join();
    ordinary.join();
    EXPECT_LT(ordinaryDoneWhenUrgentRan.load(), ordinaryJobs / 2);
    EXPECT_EQ(ran, std::vector<int>(ordinaryJobs, 1));
}

TEST(Tasks, PoolRunsQueuedJobsBeforeJoining) {
    std::atomic<int> ran{0};
    {
        ThreadPool pool(2);
        EXPECT_EQ(pool.threadCount(), 2u);
        for (int i = 0; i < 50; ++i) {
            pool.submit([&] {
                std::this_thread::sleep_for(50us);
                ++ran;
            });
        }
    }
    EXPECT_EQ(ran.load(), 50);
    EXPECT_GE(ThreadPool::shared().threadCount(), 2u);
    EXPECT_EQ(&ThreadPool::shared(), &ThreadPool::shared());
}

// The first worker starts the others: a pool ended at once, while they may still be starting,
// runs every job it was given and joins every worker it started.
TEST(Tasks, APoolEndedAsItStartsRunsItsJobsAndJoinsEveryWorker) {
    for (const std::size_t threads : {std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> ran{0};
            {
                ThreadPool pool(threads);
                EXPECT_EQ(pool.threadCount(), threads);
                for (std::size_t i = 0; i < threads; ++i) pool.submit([&] { ++ran; });
            }
            EXPECT_EQ(ran.load(), static_cast<int>(threads)) << threads << " threads, round " << round;
        }
        // And one given no job at all.
        const ThreadPool idle(threads);
    }
}

}  // namespace

namespace {

// What the process finds while narrowed to some CPUs: the count it may use, and the workers of
// a pool placed one per CPU, each asked from inside a job.
struct PlacementSeen {
    std::size_t usableCPUs = 0;
    std::vector<cpu_set_t> workerAffinities;
    std::vector<std::size_t> usableCPUsSeenByWorkers;
};

// Every worker takes one job and holds it until all have theirs, so each reports once.
PlacementSeen placementIn(std::size_t workers) {
    PlacementSeen seen;
    seen.usableCPUs = usableCPUCount();
    std::mutex mutex;
    std::condition_variable arrived;
    {
        ThreadPool pool(workers, WorkerPlacement::ownCPU);
        for (std::size_t i = 0; i < workers; ++i) {
            pool.submit([&] {
                cpu_set_t mine;
                CPU_ZERO(&mine);
                sched_getaffinity(0, sizeof mine, &mine);
                const std::size_t usable = usableCPUCount();
                std::unique_lock lock(mutex);
                seen.workerAffinities.push_back(mine);
                seen.usableCPUsSeenByWorkers.push_back(usable);
                arrived.notify_all();
                arrived.wait_for(lock, 10s, [&] { return seen.workerAffinities.size() == workers; });
            });
        }
    }
    return seen;
}

// The process's affinity is its main thread's, which runs the tests: narrowed for a scope.
class NarrowedAffinity {
public:
    explicit NarrowedAffinity(const cpu_set_t& narrowed) {
        CPU_ZERO(&original_);
        sched_getaffinity(0, sizeof original_, &original_);
        set_ = sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    ~NarrowedAffinity() { sched_setaffinity(0, sizeof original_, &original_); }
    NarrowedAffinity(const NarrowedAffinity&) = delete;
    NarrowedAffinity& operator=(const NarrowedAffinity&) = delete;
    bool set() const { return set_; }

private:
    cpu_set_t original_;
    bool set_ = false;
};

// Narrowed to `cpus`, with one worker more than CPUs: every CPU has a worker of its own, the
// extra worker runs on any of them, and the count stays the process's, whichever thread asks.
// Returns what went wrong, or nothing.
std::string placementFaultWithin(const std::vector<int>& cpus) {
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (const int cpu : cpus) CPU_SET(cpu, &narrowed);
    const NarrowedAffinity narrowing(narrowed);
    if (!narrowing.set()) return "affinity not set";
    const PlacementSeen seen = placementIn(cpus.size() + 1);
    if (seen.usableCPUs != cpus.size()) return "usable CPUs " + std::to_string(seen.usableCPUs);
    for (const std::size_t usable : seen.usableCPUsSeenByWorkers)
        if (usable != cpus.size()) return "a worker counts " + std::to_string(usable) + " usable CPUs";
    std::vector<int> ownCPUs;
    for (cpu_set_t affinity : seen.workerAffinities) {
        cpu_set_t within;
        CPU_AND(&within, &affinity, &narrowed);
        if (!CPU_EQUAL(&within, &affinity)) return "a worker runs outside the process's CPUs";
        if (CPU_COUNT(&affinity) != 1) continue;
        for (const int cpu : cpus)
            if (CPU_ISSET(cpu, &affinity)) ownCPUs.push_back(cpu);
    }
    if (ownCPUs.size() < cpus.size()) return "only " + std::to_string(ownCPUs.size()) + " workers kept on one CPU";
    std::sort(ownCPUs.begin(), ownCPUs.end());
    ownCPUs.erase(std::unique(ownCPUs.begin(), ownCPUs.end()), ownCPUs.end());
    if (ownCPUs != cpus) return "not every CPU has a worker of its own";
    return {};
}

}  // namespace

// The shared pool is as wide as the CPUs the process may use (two at least), not the machine,
// and its workers are kept one per CPU: measured while the process is narrowed to some CPUs.
TEST(Tasks, WorkersAreKeptOnePerUsableCPU) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 3; ++cpu)
        if (CPU_ISSET(cpu, &mine)) cpus.push_back(cpu);
    if (cpus.size() < 2) GTEST_SKIP() << "fewer than two usable CPUs";
    for (const std::size_t allowed : {std::size_t{1}, cpus.size()}) {
        const std::vector<int> narrowed(cpus.begin(), cpus.begin() + static_cast<long>(allowed));
        EXPECT_EQ(placementFaultWithin(narrowed), "") << "narrowed to " << allowed << " CPUs";
    }
}

namespace {

// Mapping pages ahead or now is a hint: whatever the buffer held, and whatever lies around an
// unaligned stretch of it, is left as it was.
TEST(Memory, MappingAheadKeepsWhatTheBufferHolds) {
    Platform::ThreadPool pool(4);
    std::vector<std::uint32_t> buffer(3 << 20);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint32_t>(i * 2654435761u);
    const auto before = buffer;
    Platform::mapAhead(reinterpret_cast<std::uint8_t*>(buffer.data()) + 3, buffer.size() * 4 - 7, pool);
    Platform::mapAhead(buffer.data(), 100, pool);
    Platform::mapNow(reinterpret_cast<std::uint8_t*>(buffer.data()) + 5, 3 * 4096 + 11);
    Platform::mapNow(buffer.data() + 1000, 7);
    EXPECT_EQ(buffer, before);
}

// A large-page buffer is zeroed and all of it writable, whether its last large page is
// mostly used, barely used or not there at all; nothing is asked for nothing.
TEST(Memory, LargePageBuffersAreZeroedAndWholeWhateverTheirSize) {
    constexpr std::size_t largePage = std::size_t{2} << 20;
    for (const std::size_t bytes : {std::size_t{1}, largePage, largePage + 100, 2 * largePage - 4096}) {
        SCOPED_TRACE(bytes);
        Platform::LargePageBuffer buffer(bytes);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.size(), bytes);
        EXPECT_EQ(std::count(buffer.data(), buffer.data() + bytes, std::byte{0}), static_cast<std::ptrdiff_t>(bytes));
        std::fill(buffer.data(), buffer.data() + bytes, std::byte{0xA5});
        EXPECT_EQ(buffer.data()[bytes - 1], std::byte{0xA5});
    }
    const Platform::LargePageBuffer none(0);
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.size(), 0u);
}

// Readied pages go to the next buffer that fits them, zeroed and already resident; a buffer
// too large or too small for them gets memory of its own, and they are given back.
TEST(Memory, ReadiedPagesGoToTheNextLargePageBufferThatFitsThem) {
    constexpr std::size_t largePage = std::size_t{2} << 20;
    constexpr std::size_t page = 4096;
    constexpr std::size_t readied = largePage + 700 * page;
    struct Case {
        std::size_t bytes;
        bool takesThem;
    };
    for (const Case& c : {Case{readied, true}, Case{readied - 100 * page, true}, Case{readied + page, false},
                          Case{readied - largePage, false}}) {
        SCOPED_TRACE(c.bytes);
        Platform::ThreadPool pool(1);
        Platform::LargePageBuffer::readyAhead(readied, pool);
        // The pool's one worker runs jobs in turn: once this one ran, the pages were touched.
        Platform::runOnPool([] {}, pool).wait();
        const Platform::LargePageBuffer buffer(c.bytes);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.tookReadiedPages(), c.takesThem);
        // Readied or its own, every page is resident before anything writes it.
        std::vector<unsigned char> resident(c.bytes / page);
        ASSERT_EQ(mincore(buffer.data(), c.bytes / page * page, resident.data()), 0);
        EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char flags) { return flags & 1; }));
        EXPECT_EQ(std::count(buffer.data(), buffer.data() + c.bytes, std::byte{0}),
                  static_cast<std::ptrdiff_t>(c.bytes));
        std::fill(buffer.data(), buffer.data() + c.bytes, std::byte{0x5A});
        // The next buffer finds nothing readied: whatever was left was given back or taken.
        const Platform::LargePageBuffer next(readied);
        ASSERT_NE(next.data(), nullptr);
        EXPECT_FALSE(next.tookReadiedPages());
        EXPECT_NE(next.data(), buffer.data());
        EXPECT_EQ(next.data()[readied - 1], std::byte{0});
    }
}

// A buffer of the readied size made on another thread, such as a picture decoded on a worker
// while the slide is laid out, leaves the pages to the thread that readied them.
TEST(Memory, ReadiedPagesAreLeftToTheThreadThatReadiedThem) {
    constexpr std::size_t bytes = (std::size_t{2} << 20) + 4096;
    Platform::ThreadPool pool(1);
    Platform::LargePageBuffer::readyAhead(bytes, pool);
    Platform::runOnPool([] {}, pool).wait();
    EXPECT_FALSE(Platform::runOnPool([] { return Platform::LargePageBuffer(bytes).tookReadiedPages(); }, pool).get());
    EXPECT_TRUE(Platform::LargePageBuffer(bytes).tookReadiedPages());
}

// A buffer wanted while every worker is busy takes its readied pages untouched rather than
// wait for a worker to touch them.
TEST(Memory, ABufferWantedBeforeAnyWorkerIsFreeDoesNotWaitForItsReadiedPages) {
    constexpr std::size_t bytes = (std::size_t{2} << 20) + 4096;
    Platform::ThreadPool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.submit([released] { released.wait(); });
    Platform::LargePageBuffer::readyAhead(bytes, pool);
    {
        const Platform::LargePageBuffer buffer(bytes);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.data()[bytes - 1], std::byte{0});
        buffer.data()[0] = std::byte{1};
    }
    release.set_value();
}

// A mapping of this process as /proc/self/smaps lists it.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string header;            // its first line: range, rights, offset, device, inode, name
    bool largePagesAsked = false;  // its flags carry "hg": the system was asked to back it with large pages
};

// Whether any mapping of this process meets `wanted`.
bool anyMapping(const std::function<bool(const Mapping&)>& wanted) {
    std::ifstream maps("/proc/self/smaps");
    Mapping mapping;
    for (std::string line; std::getline(maps, line);) {
        // A field line can begin with a hex digit ("AnonHugePages"): only a whole range starts a mapping.
        std::uintptr_t start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &start, &end) == 2 && line.find('-') < line.find(' ')) {
            mapping = {start, end, line, false};
        } else if (line.rfind("VmFlags:", 0) == 0) {
            mapping.largePagesAsked = line.find(" hg") != std::string::npos;
            if (wanted(mapping)) return true;
        }
    }
    return false;
}

bool largePagesAsked(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return anyMapping(
        [&](const Mapping& mapping) { return mapping.start <= at && at < mapping.end && mapping.largePagesAsked; });
}

// A buffer made while its writer waits takes its last large page whole when it uses at least
// half of it, and leaves it in small pages when it uses less; pages readied ahead keep theirs
// in small pages whatever the share, as their first use is already out of the writer's way.
TEST(Memory, ALastLargePageMostlyUsedIsTakenWhole) {
    constexpr std::size_t largePage = std::size_t{2} << 20;
    constexpr std::size_t page = 4096;
    struct Case {
        std::size_t bytes;
        bool readied;
        bool lastWhole;
    };
    const Case cases[] = {
        {largePage + largePage / 2, false, true},
        {2 * largePage - page, false, true},
        {largePage + largePage / 2 - page, false, false},
        {largePage + page, false, false},
        {2 * largePage - page, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Platform::ThreadPool pool(1);
        if (c.readied) {
            Platform::LargePageBuffer::readyAhead(c.bytes, pool);
            Platform::runOnPool([] {}, pool).wait();
        }
        const Platform::LargePageBuffer buffer(c.bytes);
        ASSERT_NE(buffer.data(), nullptr);
        ASSERT_EQ(buffer.tookReadiedPages(), c.readied);
        if (!largePagesAsked(buffer.data())) GTEST_SKIP() << "this system takes no advice on large pages";
        EXPECT_EQ(largePagesAsked(buffer.data() + c.bytes - 1), c.lastWhole);
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizerAllocates = true;
#elif defined(__has_feature)
constexpr bool sanitizerAllocates =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer);
#else
constexpr bool sanitizerAllocates = false;
#endif

bool mainHeapAsksLargePages() {
    return anyMapping(
        [](const Mapping& mapping) { return mapping.header.ends_with("[heap]") && mapping.largePagesAsked; });
}

// Once asked, the main thread's heap grows in large pages, and small blocks keep coming from it
// as before. Only where the system takes advice on large pages at all.
TEST(Memory, TheMainHeapGrowsInLargePagesOnceAsked) {
    if (sanitizerAllocates) GTEST_SKIP() << "the sanitizer's allocator has no main heap";
    {
        const Platform::LargePageBuffer probe(std::size_t{2} << 20);
        if (!largePagesAsked(probe.data())) GTEST_SKIP() << "this system takes no advice on large pages";
    }
    Platform::growMainHeapInLargePages();
    EXPECT_TRUE(mainHeapAsksLargePages());
    std::vector<std::vector<int>> blocks;
    for (int block = 0; block < 10'000; ++block) blocks.emplace_back(50, block);
    EXPECT_EQ(blocks.back()[49], 9'999);
}

// Whether the kernel maps pages on the advice readyThreadHeap gives (Linux 5.14 and later).
bool mapsPagesOnAdvice() {
#ifdef MADV_POPULATE_WRITE
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return false;
    const bool mapped = madvise(page, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(page, 4096);
    return mapped;
#else
    return false;
#endif
}

// The minor page faults the calling thread has taken so far.
long threadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A thread's heap readied ahead gives the thread its next blocks without a fault for each new
// page. Both threads run at once, so that each has a heap of its own rather than the other's
// pages, already used, handed on.
TEST(Memory, AThreadsReadiedHeapGivesItsNextBlocksWithoutFaults) {
    if (sanitizerAllocates) GTEST_SKIP() << "the sanitizer's allocator keeps no heap per thread";
    if (!mapsPagesOnAdvice()) GTEST_SKIP() << "this system maps no pages on advice";
    // A program that readies heaps has the allocator keep what is freed.
    Platform::growMainHeapInLargePages();
    constexpr int blockCount = 64;
    std::atomic<int> started{0};
    const auto faultsFillingBlocks = [&](bool readied) {
        if (readied) Platform::readyThreadHeap(512 * 1024);
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(blockCount);
        started.fetch_add(1);
        while (started.load() < 2) std::this_thread::yield();
        const long before = threadPageFaults();
        for (int block = 0; block < blockCount; ++block) {
            blocks.push_back(std::make_unique<char[]>(4000));
            std::fill_n(blocks.back().get(), 4000, 'x');
        }
        return threadPageFaults() - before;
    };
    std::future<long> asItComes = std::async(std::launch::async, faultsFillingBlocks, false);
    std::future<long> readied = std::async(std::launch::async, faultsFillingBlocks, true);
    EXPECT_GE(asItComes.get(), blockCount / 2);
    EXPECT_LE(readied.get(), 4);
}

// Every page of a large-page buffer is mapped and touched as it is made, before anything is
// written: its writer would otherwise take each page's first use.
TEST(Memory, EveryPageOfALargePageBufferIsMappedAsItIsMade) {
    constexpr std::size_t bytes = (std::size_t{2} << 20) * 2 + 40 * 4096;
    const Platform::LargePageBuffer buffer(bytes);
    ASSERT_NE(buffer.data(), nullptr);
    EXPECT_FALSE(buffer.tookReadiedPages());
    std::vector<unsigned char> resident(bytes / 4096);
    ASSERT_EQ(mincore(buffer.data(), bytes, resident.data()), 0);
    EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char flags) { return flags & 1; }));
}

}  // namespace

namespace {

// Pieces from the reservation are aligned and apart; once it is spent, or when there is none,
// requests are served from the heap and given back there.
TEST(ScratchRegionTest, HandsOutAlignedPiecesThenFallsBackToTheHeap) {
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{4096}}) {
        Platform::ScratchRegion region(capacity);
        struct Piece {
            std::byte* start;
            std::size_t bytes, alignment;
        };
        std::vector<Piece> pieces;
        for (const std::size_t alignment : {1, 8, 64, 16, 8, 256}) {
            const std::size_t bytes = 1000 + alignment;
            auto* piece = static_cast<std::byte*>(region.allocate(bytes, alignment));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignment, 0u);
            std::fill_n(piece, bytes, std::byte{0x5a});
            pieces.push_back({piece, bytes, alignment});
        }
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_TRUE(pieces[i].start + pieces[i].bytes <= pieces[j].start ||
                            pieces[j].start + pieces[j].bytes <= pieces[i].start);
        EXPECT_LE(region.used(), capacity);
        for (const Piece& piece : pieces) region.deallocate(piece.start, piece.bytes, piece.alignment);
    }
}

}  // namespace
