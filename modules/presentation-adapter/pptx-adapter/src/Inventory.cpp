// The inventory: every part job scanned by the run property collector on the task pool, the
// results merged in job order so that nothing depends on scheduling.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>

#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <iterator>

namespace PPTXAdapter {

using PresentationModel::PresentationInventory;
using PresentationModel::PresentationPartKind;

namespace {

PresentationInventory mergeInventories(const std::vector<PartJob>& jobs, std::vector<PartInventory>& results)
{
    PresentationInventory inventory;
    for (const auto& [kind, name] : PresentationModel::EnumerationTable<PresentationPartKind>::cases)
        inventory.partCounts[kind] = 0;
    for (const auto& job : jobs)
        ++inventory.partCounts[job.kind];
    // One allocation per list: the occurrences are large, and regrowing would touch every page again.
    std::size_t fonts = 0, languages = 0, colors = 0;
    for (const auto& result : results) {
        fonts += result.fonts.size();
        languages += result.languages.size();
        colors += result.colors.size();
    }
    inventory.fonts.reserve(fonts);
    inventory.languages.reserve(languages);
    inventory.colors.reserve(colors);
    for (auto& result : results) {
        std::move(result.fonts.begin(), result.fonts.end(), std::back_inserter(inventory.fonts));
        std::move(result.languages.begin(), result.languages.end(), std::back_inserter(inventory.languages));
        std::move(result.colors.begin(), result.colors.end(), std::back_inserter(inventory.colors));
    }
    return inventory;
}

} // namespace

PresentationInventory PresentationDocument::inspect() const
{
    return inspect(Platform::ThreadPool::shared());
}

PresentationInventory PresentationDocument::inspect(Platform::ThreadPool& pool) const
{
    const std::vector<PartJob> jobs = partJobs(false);
    // Each child checks for cancellation before reading its part; one already parsing finishes
    // it. Any failure makes the group throw, so nothing partial leaves.
    std::vector<PartInventory> results = Platform::TaskGroup::map<PartInventory>(
        jobs.size(),
        [&](std::size_t index) {
            Platform::checkCancellation();
            const PartJob& job = jobs[index];
            return RunPropertyCollector::collect(readPart(job.path), job);
        },
        pool);
    return mergeInventories(jobs, results);
}

} // namespace PPTXAdapter
