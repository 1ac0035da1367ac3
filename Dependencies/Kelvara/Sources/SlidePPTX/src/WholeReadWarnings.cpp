#include <SlidePPTX/PPTXReader.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include <Platform/Memory.hpp>
#include <Platform/Tasks.hpp>

#include "PresentationSteps.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Runs of slides per pool thread: enough that threads which finish early find
// more to do, few enough that a run's setup stays small beside its slides.
constexpr std::size_t runsPerThread = 4;

// A thread reading runs of at least this many slides readies this much of its heap first: each
// slide's element tree is built and dropped there, and the heap would otherwise grow a page at a
// time, each page's first use a fault of its own. Fewer slides leave the heap as it comes.
constexpr std::size_t slidesWorthReadyingHeap = 8;
constexpr std::size_t readiedHeapBytes = 512 * 1024;

// Consecutive slides read in turn by one reader of their own, with what that
// reader found and spent, and the fault that ended the run early.
struct SlideRun {
    std::shared_ptr<WarningCollector> warnings;
    std::shared_ptr<TableReadBudget> tableBudget;
    std::shared_ptr<LoadedBytes> loadedBytes;
    std::exception_ptr error;
};

// A copy of the reader over the same session that shares none of its counts.
PPTXReader freshCopy(const PPTXReader& reader) {
    PPTXReader copy = reader;
    copy.warnings = std::make_shared<WarningCollector>();
    copy.tableBudget = std::make_shared<TableReadBudget>();
    copy.loadedBytes = std::make_shared<LoadedBytes>();
    copy.diagramsInProgress = std::make_shared<std::vector<std::string>>();
    return copy;
}

// The warnings are gathered beside other work the user waits on, such as a slide being shown:
// one CPU is left to that work, so that it does not take turns with a reader of other slides.
std::size_t backgroundThreads(const Platform::ThreadPool& pool) {
    return std::max<std::size_t>(pool.threadCount() - 1, 1);
}

void lowerTo(std::atomic<std::size_t>& value, std::size_t lower) {
    std::size_t seen = value.load();
    while (lower < seen && !value.compare_exchange_weak(seen, lower)) {
    }
}

}  // namespace

std::vector<SlideWarning> PPTXReader::readWarnings() const {
    const Header head = header();
    (void)metadata();

    // The runs' collectors and budgets, taken in run by run in slide order, then
    // those of the rest of the presentation, give what one reader reading every
    // slide in turn and then the rest gives: the warnings in first-seen order with
    // their counts summed, and a limit passed exactly when the running total passes
    // it. Nothing after a failed run is taken in, so a later run need not be read.
    // The rest is read first, beside the runs, so that the read ends with them.
    const std::size_t slideCount = head.slides.size();
    Platform::ThreadPool& pool = Platform::ThreadPool::shared();
    const std::size_t runCount = std::min(slideCount, runsPerThread * pool.threadCount());
    std::vector<SlideRun> runs(runCount);
    SlideRun rest;
    std::atomic<std::size_t> firstFailed = runCount;
    const bool readiesHeap = slideCount >= slidesWorthReadyingHeap * runCount;
    const auto readRest = [&] {
        const PPTXReader reader = freshCopy(*this);
        rest = SlideRun{reader.warnings, reader.tableBudget, reader.loadedBytes, nullptr};
        try {
            (void)readPresentationRest(reader, head);
        } catch (const Platform::CancellationError&) {
            throw;
        } catch (...) {
            rest.error = std::current_exception();
        }
    };
    // Each run is taken in once it and every run before it are read, by the thread that read
    // the last of them, and let go of there: the read then ends a run or two after the last
    // run is read, not after all of them are taken in and freed in turn.
    std::mutex takingIn;
    std::vector<char> read(runCount, 0);
    std::size_t nextToTake = 0;
    std::exception_ptr stopped;  // the fault that ended the taking in; nothing after it is taken in
    const auto takeIn = [&](SlideRun& run) {
        try {
            warnings->add(*run.warnings);
            countLoaded(run.loadedBytes->used);
            tableBudget->spend(run.tableBudget->used, options.limits);
            stopped = run.error;
        } catch (...) {
            stopped = std::current_exception();
        }
        run = SlideRun{};
    };
    const auto takeInRead = [&](std::size_t index) {
        const std::lock_guard lock(takingIn);
        read[index] = 1;
        while (!stopped && nextToTake < runCount && read[nextToTake]) takeIn(runs[nextToTake++]);
        if (stopped) lowerTo(firstFailed, nextToTake - 1);
    };
    const auto readSlides = [&](const PPTXReader& reader, SlideRun& run, std::size_t index) {
        try {
            for (std::size_t slide = slideCount * index / runCount; slide < slideCount * (index + 1) / runCount;
                 ++slide) {
                Platform::checkCancellation();
                const auto& [id, path] = head.slides[slide];
                (void)readListedSlide(reader, id, path);
            }
        } catch (const Platform::CancellationError&) {
            throw;
        } catch (...) {
            run.error = std::current_exception();
            lowerTo(firstFailed, index);
        }
    };
    const auto readRun = [&](std::size_t index) {
        if (readiesHeap) Platform::readyThreadHeap(readiedHeapBytes);
        const PPTXReader reader = freshCopy(*this);
        SlideRun& run = runs[index];
        run = SlideRun{reader.warnings, reader.tableBudget, reader.loadedBytes, nullptr};
        if (index <= firstFailed.load()) readSlides(reader, run, index);
        takeInRead(index);
    };
    Platform::TaskGroup::forEach(
        runCount + 1, [&](std::size_t job) { job == 0 ? readRest() : readRun(job - 1); }, pool,
        backgroundThreads(pool));
    if (!stopped) takeIn(rest);
    if (stopped) std::rethrow_exception(stopped);
    Platform::checkCancellation();
    return warnings->result();
}

}  // namespace SlidePPTX
