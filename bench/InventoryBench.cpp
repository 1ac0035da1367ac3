// The inventory of a large deck (500 slides of 20 text shapes each). Single-threaded, inspect()
// should cost at most about twice inflating and tokenizing every scanned part once; with eight
// workers it should be several times faster than with one, as far as the machine's cores allow.

#include <PPTXAdapter/PartJob.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Tasks.hpp>
#include <Platform/XML.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include "LargeDeck.hpp"

#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <string>

using PPTXAdapter::PresentationDocument;
using namespace PresentationTestSupport;
using BenchDecks::largeDeck;

namespace {

const std::shared_ptr<const Bytes>& deckBytes() {
    static const auto bytes = std::make_shared<const Bytes>(largeDeck().build());
    return bytes;
}

const PresentationDocument& document() {
    static const PresentationDocument opened = PresentationDocument::open("bench.pptx", deckBytes());
    return opened;
}

class NullHandler : public Platform::XMLHandler {};

// The floor: inflate every scanned part once and run the same parser over it with no handler work.
void BM_InflateAndTokenize(benchmark::State& state) {
    const auto& deck = document();
    const auto jobs = deck.partJobs(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& job : jobs) {
            const auto part = deck.readPart(job.path);
            NullHandler handler;
            Platform::parseXML(part, handler);
            bytes += part.size();
        }
    }
    state.counters["xmlMB"] = static_cast<double>(bytes) / 1e6;
}

// Planning alone: which parts, in which order, under which theme fonts. A document plans once and
// keeps its plan, so each round opens the same bytes afresh (reading the ZIP directory only).
void BM_PartJobs(benchmark::State& state) {
    const auto& bytes = deckBytes();
    for (auto _ : state) benchmark::DoNotOptimize(PresentationDocument::open("bench.pptx", bytes).partJobs(false));
}

// The caller alone: the pool's only worker is held for the whole run, so the group's helper never starts.
void BM_InspectSingleThreaded(benchmark::State& state) {
    const auto& deck = document();
    Platform::ThreadPool pool(1);
    std::promise<void> release;
    pool.submit([gate = release.get_future().share()] { gate.wait(); });
    std::size_t fonts = 0;
    for (auto _ : state) fonts = deck.inspect(pool).fonts.size();
    release.set_value();
    state.counters["fonts"] = static_cast<double>(fonts);
}

// The result alone: a copy of the inventory, so the cost of building that much memory is seen
// apart from the scanning.
void BM_CopyInventory(benchmark::State& state) {
    const auto inventory = document().inspect();
    for (auto _ : state) {
        auto copy = inventory;
        benchmark::DoNotOptimize(copy);
    }
}

// The caller plus N pool workers.
void BM_InspectWorkers(benchmark::State& state) {
    const auto& deck = document();
    Platform::ThreadPool pool(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(deck.inspect(pool));
}

}  // namespace

BENCHMARK(BM_InflateAndTokenize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartJobs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InspectSingleThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyInventory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InspectWorkers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
