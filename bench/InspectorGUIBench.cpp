// Opening and inspecting a large deck through the app's inspector model, while a 10 ms timer
// ticks on the GUI thread: the inventory benchmarks' deck (500 slides of 20 text shapes) and
// one of 4,000 such slides. The reads, the installed-font check, the usage lists and the
// occurrence index run off the GUI thread, and what is left there (storing the results, the
// audit and its summary) is a walk over values already computed, so the longest gap between
// two ticks should stay under 50 ms for either deck. The CPU column is the GUI thread's own
// time; on a busy machine a gap also holds the time the thread waited for a core.

#include <Tavolin/InspectorModel.hpp>

#include "LargeDeck.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

constexpr qint64 tickMs = 10;
constexpr qint64 longestGapAllowedMs = 50;

// The large deck's slides repeated until there are `slides` of them.
PresentationTestSupport::PresentationBuilder deckOf(std::size_t slides) {
    auto deck = BenchDecks::largeDeck();
    const auto pattern = deck.slides;
    deck.slides.clear();
    for (std::size_t s = 0; s < slides; ++s) deck.slides.push_back(pattern[s % pattern.size()]);
    return deck;
}

// The decks written once to the temporary folder; removed when the program ends.
const std::filesystem::path& deckFile(std::size_t slides) {
    struct Decks {
        std::filesystem::path folder;
        std::map<std::size_t, std::filesystem::path> files;
        Decks() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-gui-bench-XXXXXX").string();
            folder = mkdtemp(pattern.data());
        }
        ~Decks() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static Decks decks;
    auto& file = decks.files[slides];
    if (file.empty()) file = deckOf(slides).writeTo(decks.folder / (std::to_string(slides) + " slides.pptx"));
    return file;
}

// The longest time between two ticks (or from the start to the first tick, or from the last
// tick to the end) while one open runs to its end.
qint64 longestGapWhileOpening(Tavolin::InspectorModel& model, const std::filesystem::path& deck) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    auto tick = [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(static_cast<int>(tickMs));
    QObject::connect(&timer, &QTimer::timeout, tick);
    QEventLoop loop;
    QObject::connect(&model, &Tavolin::InspectorModel::isLoadingChanged, &loop, [&] {
        if (!model.isLoading()) loop.quit();
    });

    clock.start();
    timer.start();
    model.open(deck);
    if (model.isLoading()) loop.exec();
    tick();
    return longest;
}

void BM_OpenKeepsTheGUIThreadFree(benchmark::State& state) {
    const auto& deck = deckFile(static_cast<std::size_t>(state.range(0)));
    Tavolin::InspectorModel model;
    qint64 longest = 0;
    for (auto _ : state) longest = std::max(longest, longestGapWhileOpening(model, deck));
    if (model.lastError()) state.SkipWithError(model.lastError()->c_str());
    state.counters["longestGapMs"] = static_cast<double>(longest);
    state.counters["withinBudget"] = longest < longestGapAllowedMs ? 1 : 0;
}

// The audit the inspector reruns when the user changes the expected languages: over every finding
// of the deck (on 4,000 slides about 150,000), with its summary, on a worker. The time is that of
// the call on the GUI thread; the counter is the time until the result is stored there.
void BM_AuditOnTheGUIThread(benchmark::State& state) {
    const auto& deck = deckFile(static_cast<std::size_t>(state.range(0)));
    Tavolin::InspectorModel model;
    longestGapWhileOpening(model, deck);
    if (model.lastError()) state.SkipWithError(model.lastError()->c_str());
    const std::set<Themes::LanguageTag> expected[] = {{Themes::LanguageTag("en-US")}, {Themes::LanguageTag("fr-FR")}};
    std::size_t round = 0;
    double untilStored = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        model.setExpectedLanguages(expected[round++ % 2]);
        state.PauseTiming();
        if (model.isAuditing()) {
            QEventLoop loop;
            QObject::connect(&model, &Tavolin::InspectorModel::isAuditingChanged, &loop, &QEventLoop::quit);
            loop.exec();
        }
        untilStored += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["untilStoredMs"] = untilStored / static_cast<double>(state.iterations());
    state.counters["findings"] = model.audit() ? static_cast<double>(model.audit()->issues.size()) : 0;
}

}  // namespace

BENCHMARK(BM_AuditOnTheGUIThread)
    ->ArgName("slides")
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

BENCHMARK(BM_OpenKeepsTheGUIThreadFree)
    ->ArgName("slides")
    ->Arg(BenchDecks::slideCount)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
