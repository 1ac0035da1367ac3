// A deck whose slide list names its one slide over and over: open, the nine reads the inspector
// runs, and a preview of a font rule. Budget: the 200,000-id deck read or refused within 2 s and
// 512 MB. The second size sits at the list limit, so it is read in full; the part is still
// scanned once. Each run reports its time and the process's peak resident memory (peakRSS_MB:
// the most the process ever held, deck building included) and the refused reads.

#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/MasterOutline.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/PresentationThemes.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationTestSupport/HostileDecks.hpp>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using PresentationTestSupport::Bytes;
using PresentationTestSupport::PresentationBuilder;

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One slide (and its notes) with runs in Arial, hidden, listed `times` times under the same relationship.
std::shared_ptr<const Bytes> repeatedSlideDeck(int times) {
    PresentationBuilder deck = PresentationTestSupport::arialDeck();
    deck.slides[0].hidden = true;
    PresentationTestSupport::listFirstSlide(deck, times);
    return std::make_shared<const Bytes>(deck.build());
}

PresentationModel::RepairPlan arialToInter() {
    PresentationModel::RepairPlan plan;
    plan.rules = {{PresentationModel::RepairRule::ReplaceFont{
        Themes::FontName("Arial"),
        PresentationModel::FontDestination::named(Themes::FontName("Inter")),
        {Themes::FontScript::latin}}}};
    return plan;
}

// Open, the inspector's nine reads and a preview; answers how many refused.
int openReadAndPreview(const std::shared_ptr<const Bytes>& bytes, const PresentationModel::RepairPlan& plan) {
    int refused = 0;
    auto attempt = [&refused](const std::function<void()>& call) {
        try {
            call();
        } catch (const PresentationModel::PresentationThemeError&) {
            ++refused;
        }
    };
    const auto deck = PPTXAdapter::PresentationDocument::open("many-ids.pptx", bytes);
    attempt([&] { benchmark::DoNotOptimize(deck.inspect()); });
    attempt([&] { benchmark::DoNotOptimize(deck.themeSchemes()); });
    attempt([&] { benchmark::DoNotOptimize(deck.externalLinks()); });
    attempt([&] { benchmark::DoNotOptimize(deck.weight(10)); });
    attempt([&] { benchmark::DoNotOptimize(deck.embeddedFonts()); });
    attempt([&] { benchmark::DoNotOptimize(deck.documentProperties()); });
    attempt([&] { benchmark::DoNotOptimize(deck.sharingFacts()); });
    attempt([&] { benchmark::DoNotOptimize(deck.hiddenSlideNumbers()); });
    attempt([&] { benchmark::DoNotOptimize(deck.masterOutline()); });
    attempt([&] { benchmark::DoNotOptimize(deck.preview(plan)); });
    return refused;
}

void repeatedSlideIDs(benchmark::State& state) {
    const auto bytes = repeatedSlideDeck(static_cast<int>(state.range(0)));
    const auto plan = arialToInter();
    int refused = 0;
    for (auto _ : state) refused = openReadAndPreview(bytes, plan);
    state.counters["refusedReads"] = refused;
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}

}  // namespace

// The hostile size first, so that the peak it reports is its own and the deck's.
BENCHMARK(repeatedSlideIDs)->Arg(200'000)->Arg(65'535)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
