// The inventory: every part job scanned by the run property collector on the task pool, the
// results merged in job order so that nothing depends on scheduling.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "WordedErrors.hpp"

#include <Platform/Memory.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <span>
#include <vector>

namespace PPTXAdapter {

using PresentationModel::PresentationInventory;
using PresentationModel::PresentationPartKind;

namespace {

// Where each part's occurrences start in the deck's lists, and the lists' lengths.
struct Placement {
    std::vector<std::size_t> fonts, languages, colors;
    std::size_t fontCount = 0, languageCount = 0, colorCount = 0;

    explicit Placement(const std::vector<CompactPartInventory>& parts) {
        for (const auto& part : parts) {
            fonts.push_back(fontCount);
            languages.push_back(languageCount);
            colors.push_back(colorCount);
            fontCount += part.fonts.size();
            languageCount += part.languages.size();
            colorCount += part.colors.size();
        }
    }
};

// A deck's list runs to megabytes of fresh memory: its pages are mapped on the pool before
// the elements are made in them on this thread.
template <class Occurrence>
void sizeList(std::vector<Occurrence>& list, std::size_t count, Platform::ThreadPool& pool) {
    list.reserve(count);
    Platform::mapAhead(list.data(), count * sizeof(Occurrence), pool);
    list.resize(count);
}

// Joins the parts' occurrences in job order. The lists are sized once from the parts' counts,
// then every part builds its finished occurrences straight into its own stretch of them, on
// the pool, and frees its compact record as soon as it has.
PresentationInventory mergeInventories(const std::vector<PartJob>& jobs, std::vector<CompactPartInventory>& parts,
                                       Platform::ThreadPool& pool) {
    PresentationInventory inventory;
    const Placement placement(parts);
    Platform::TaskGroup::forEach(
        3,
        [&](std::size_t list) {
            if (list == 0)
                sizeList(inventory.fonts, placement.fontCount, pool);
            else if (list == 1)
                sizeList(inventory.languages, placement.languageCount, pool);
            else
                sizeList(inventory.colors, placement.colorCount, pool);
        },
        pool);
    Platform::TaskGroup::forEach(
        parts.size(),
        [&](std::size_t index) {
            CompactPartInventory& part = parts[index];
            part.moveInto(std::span(inventory.fonts).subspan(placement.fonts[index], part.fonts.size()),
                          std::span(inventory.languages).subspan(placement.languages[index], part.languages.size()),
                          std::span(inventory.colors).subspan(placement.colors[index], part.colors.size()),
                          jobs[index]);
            part = CompactPartInventory();
        },
        pool);
    // The parts' records were built and freed on the pool's threads, whose heaps would keep
    // that memory as their own while the deck's lists live.
    Platform::releaseFreedMemory();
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
    std::vector<CompactPartInventory> parts(jobs.size());
    Platform::TaskGroup::forEach(
        jobs.size(),
        [&](std::size_t index) {
            Platform::checkCancellation();
            const PartJob& job = jobs[index];
            parts[index] = RunPropertyCollector::collectCompact(document.readPart(job.path), job);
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
