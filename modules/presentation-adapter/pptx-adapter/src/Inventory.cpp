// The inventory: every part job scanned by the run property collector on the task pool, the
// results merged in job order so that nothing depends on scheduling.
#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/RunPropertyCollector.hpp>

#include "ListSizer.hpp"
#include "WordedErrors.hpp"

#include <Platform/ScratchRegion.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

namespace PPTXAdapter {

using PresentationModel::PresentationInventory;
using PresentationModel::PresentationPartKind;

namespace {

// The parts' compact records, each in the slot of its job; every slot is filled once the
// parts are collected.
using CollectedParts = std::vector<std::optional<CompactPartInventory>>;

// Where each part's occurrences start in the deck's lists, and the lists' lengths.
struct Placement {
    std::vector<std::size_t> fonts, languages, colors;
    std::size_t fontCount = 0, languageCount = 0, colorCount = 0;

    explicit Placement(const CollectedParts& parts) {
        for (const auto& part : parts) {
            fonts.push_back(fontCount);
            languages.push_back(languageCount);
            colors.push_back(colorCount);
            fontCount += part->fonts.size();
            languageCount += part->languages.size();
            colorCount += part->colors.size();
        }
    }
};

// The deck's three lists, grown as the parts are read where more than one CPU reads them.
struct ListSizers {
    ListSizers(PresentationInventory& inventory, std::size_t xmlBytes, bool whileReading)
        : fonts(inventory.fonts, xmlBytes, whileReading),
          languages(inventory.languages, xmlBytes, whileReading),
          colors(inventory.colors, xmlBytes, whileReading) {}

    void add(const CompactPartInventory& part, std::size_t partXMLBytes) {
        fonts.add(part.fonts.size(), partXMLBytes);
        languages.add(part.languages.size(), partXMLBytes);
        colors.add(part.colors.size(), partXMLBytes);
    }

    void finish(Platform::ThreadPool& pool) {
        fonts.finish(pool);
        languages.finish(pool);
        colors.finish(pool);
    }

    ListSizer<PresentationModel::FontOccurrence> fonts;
    ListSizer<PresentationModel::LanguageOccurrence> languages;
    ListSizer<PresentationModel::ColorOccurrence> colors;
};

// Joins the parts' occurrences in job order: every part builds its finished occurrences
// straight into its own stretch of the lists, which already have their full length, on the pool.
void mergeInventories(PresentationInventory& inventory, const std::vector<PartJob>& jobs, CollectedParts& parts,
                      Platform::ThreadPool& pool) {
    const Placement placement(parts);
    Platform::TaskGroup::forEach(
        parts.size(),
        [&](std::size_t index) {
            CompactPartInventory& part = *parts[index];
            part.moveInto(std::span(inventory.fonts).subspan(placement.fonts[index], part.fonts.size()),
                          std::span(inventory.languages).subspan(placement.languages[index], part.languages.size()),
                          std::span(inventory.colors).subspan(placement.colors[index], part.colors.size()),
                          jobs[index]);
            parts[index].reset();
        },
        pool);
    for (const PresentationPartKind kind : PresentationModel::allCases<PresentationPartKind>())
        inventory.partCounts[kind] = 0;
    for (const auto& job : jobs) ++inventory.partCounts[job.kind];
}

// The markup of each job's part, as the package's directory gives it.
std::vector<std::size_t> xmlBytesOf(const PresentationDocument& document, const std::vector<PartJob>& jobs) {
    const auto& entries = document.archive().entries();
    std::vector<std::size_t> bytes;
    bytes.reserve(jobs.size());
    for (const auto& job : jobs) {
        const auto entry = entries.find(job.path);
        bytes.push_back(entry == entries.end()
                            ? 0
                            : static_cast<std::size_t>(std::max<std::int64_t>(entry->second.uncompressedSize, 0)));
    }
    return bytes;
}

// Room for the parts' compact records: a generous multiple of their XML (a record takes a few
// times the bytes of the markup it comes from), within a bound. Only what is written is ever
// mapped; anything past it goes to the heap.
std::size_t scratchCapacity(std::size_t xml) {
    constexpr std::size_t bytesPerXMLByte = 8;
    constexpr std::size_t least = std::size_t{1} << 20;
    constexpr std::size_t most = std::size_t{1} << 30;
    return std::clamp(xml > most / bytesPerXMLByte ? most : xml * bytesPerXMLByte, least, most);
}

PresentationInventory inventory(const PresentationDocument& document, Platform::ThreadPool& pool) {
    const std::vector<PartJob>& jobs = document.partJobs(false);
    const std::vector<std::size_t> xmlBytes = xmlBytesOf(document, jobs);
    const std::size_t allXMLBytes = std::accumulate(xmlBytes.begin(), xmlBytes.end(), std::size_t{0});
    // The parts' records live only until the deck's lists are built, and are built on every
    // thread of the pool: from one region, given back whole when this returns, rather than
    // from the threads' heaps, which would keep that memory as their own.
    Platform::ScratchRegion scratch(scratchCapacity(allXMLBytes));
    CollectedParts parts(jobs.size());
    PresentationInventory inventory;
    ListSizers sizers(inventory, allXMLBytes, Platform::usableCPUCount() > 1);
    // Each child checks for cancellation before reading its part; one already parsing finishes
    // it. Any failure makes the group throw, so nothing partial leaves.
    // Each job writes only its own slot; the group's end orders the writes before the merge.
    Platform::TaskGroup::forEach(
        jobs.size(),
        [&](std::size_t index) {
            Platform::checkCancellation();
            const PartJob& job = jobs[index];
            parts[index].emplace(RunPropertyCollector::collectCompact(document.readPart(job.path), job, &scratch));
            sizers.add(*parts[index], xmlBytes[index]);
        },
        pool);
    sizers.finish(pool);
    mergeInventories(inventory, jobs, parts, pool);
    return inventory;
}

}  // namespace

PresentationInventory PresentationDocument::inspect() const {
    return inspect(Platform::ThreadPool::shared());
}

PresentationInventory PresentationDocument::inspect(Platform::ThreadPool& pool) const {
    return worded([&] { return inventory(*this, pool); });
}

}  // namespace PPTXAdapter
