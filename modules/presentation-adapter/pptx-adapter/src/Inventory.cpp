// The inventory: every part job scanned by the run property collector on the task pool, the
// results merged in job order so that nothing depends on scheduling.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "WordedErrors.hpp"

#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace PPTXAdapter {

using PresentationModel::PresentationInventory;
using PresentationModel::PresentationPartKind;

namespace {

// Appends each part's occurrences in job order as soon as every earlier part is in. A part's
// results move while still in cache and its storage is freed at once, so the deck's occurrences
// never exist twice in memory; on a single thread every part is appended as it finishes.
// Only the calling thread appends: growing the large lists from the workers' own heaps made
// them map and unmap memory over and over, which cost more than the scanning. Workers just
// leave their parts waiting, and take() appends whatever is left.
class OrderedMerge {
public:
    explicit OrderedMerge(std::size_t partCount) : waiting_(partCount), owner_(std::this_thread::get_id()) {}

    void deliver(std::size_t index, PartInventory result) {
        {
            const std::lock_guard lock(waitingMutex_);
            waiting_[index] = std::move(result);
        }
        if (std::this_thread::get_id() == owner_) appendReadyParts();
    }

    PresentationInventory take(const std::vector<PartJob>& jobs) {
        appendReadyParts();
        for (const PresentationPartKind kind : PresentationModel::allCases<PresentationPartKind>())
            inventory_.partCounts[kind] = 0;
        for (const auto& job : jobs) ++inventory_.partCounts[job.kind];
        return std::move(inventory_);
    }

private:
    void appendReadyParts() {
        while (std::optional<PartInventory> part = nextReadyPart()) {
            append(*part);
            ++next_;
        }
    }

    std::optional<PartInventory> nextReadyPart() {
        const std::lock_guard lock(waitingMutex_);
        if (next_ == waiting_.size() || !waiting_[next_]) return std::nullopt;
        std::optional<PartInventory> part = std::move(waiting_[next_]);
        waiting_[next_].reset();
        return part;
    }

    template <class Occurrence>
    static void appendAll(std::vector<Occurrence>& to, std::vector<Occurrence>& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    }

    void append(PartInventory& part) {
        appendAll(inventory_.fonts, part.fonts);
        appendAll(inventory_.languages, part.languages);
        appendAll(inventory_.colors, part.colors);
    }

    std::mutex waitingMutex_;  // guards waiting_
    std::vector<std::optional<PartInventory>> waiting_;
    const std::thread::id owner_;  // the only thread that touches next_ and inventory_
    std::size_t next_ = 0;
    PresentationInventory inventory_;
};

PresentationInventory inventory(const PresentationDocument& document, Platform::ThreadPool& pool) {
    const std::vector<PartJob> jobs = document.partJobs(false);
    // Each child checks for cancellation before reading its part; one already parsing finishes
    // it. Any failure makes the group throw, so nothing partial leaves.
    OrderedMerge merge(jobs.size());
    Platform::TaskGroup::forEach(
        jobs.size(),
        [&](std::size_t index) {
            Platform::checkCancellation();
            const PartJob& job = jobs[index];
            merge.deliver(index, RunPropertyCollector::collect(document.readPart(job.path), job));
        },
        pool);
    return merge.take(jobs);
}

}  // namespace

PresentationInventory PresentationDocument::inspect() const {
    return inspect(Platform::ThreadPool::shared());
}

PresentationInventory PresentationDocument::inspect(Platform::ThreadPool& pool) const {
    return worded([&] { return inventory(*this, pool); });
}

}  // namespace PPTXAdapter
