// The inventory: every part job scanned by the run property collector on the task pool, the
// results merged in job order so that nothing depends on scheduling.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "WordedErrors.hpp"

#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <iterator>
#include <type_traits>
#include <vector>

namespace PPTXAdapter {

using PresentationModel::PresentationInventory;
using PresentationModel::PresentationPartKind;

namespace {

// Joins the parts' occurrences in job order. The lists are sized once from the parts' counts,
// and each part's storage is freed as soon as it has moved, so the deck's occurrences never
// exist twice in memory and no list is regrown and moved while it fills. The three lists are
// joined at the same time, each on its own task.
PresentationInventory mergeInventories(const std::vector<PartJob>& jobs, std::vector<PartInventory>& parts,
                                       Platform::ThreadPool& pool) {
    PresentationInventory inventory;
    const auto join = [&parts](auto& to, auto list) {
        std::size_t total = 0;
        for (const auto& part : parts) total += (part.*list).size();
        to.reserve(total);
        for (auto& part : parts) {
            auto& from = part.*list;
            to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
            std::remove_reference_t<decltype(from)>().swap(from);
        }
    };
    Platform::TaskGroup::forEach(
        3,
        [&](std::size_t list) {
            if (list == 0)
                join(inventory.fonts, &PartInventory::fonts);
            else if (list == 1)
                join(inventory.languages, &PartInventory::languages);
            else
                join(inventory.colors, &PartInventory::colors);
        },
        pool);
    for (const PresentationPartKind kind : PresentationModel::allCases<PresentationPartKind>())
        inventory.partCounts[kind] = 0;
    for (const auto& job : jobs) ++inventory.partCounts[job.kind];
    return inventory;
}

PresentationInventory inventory(const PresentationDocument& document, Platform::ThreadPool& pool) {
    const std::vector<PartJob>& jobs = document.partJobs(false);
    // Each child checks for cancellation before reading its part; one already parsing finishes
    // it. Any failure makes the group throw, so nothing partial leaves.
    // Each job writes only its own slot; the group's end orders the writes before the merge.
    std::vector<PartInventory> parts(jobs.size());
    Platform::TaskGroup::forEach(
        jobs.size(),
        [&](std::size_t index) {
            Platform::checkCancellation();
            const PartJob& job = jobs[index];
            parts[index] = RunPropertyCollector::collect(document.readPart(job.path), job);
        },
        pool);
    return mergeInventories(jobs, parts, pool);
}

}  // namespace

PresentationInventory PresentationDocument::inspect() const {
    return inspect(Platform::ThreadPool::shared());
}

PresentationInventory PresentationDocument::inspect(Platform::ThreadPool& pool) const {
    return worded([&] { return inventory(*this, pool); });
}

}  // namespace PPTXAdapter
