// Opening and inspecting the inventory benchmarks' large deck (500 slides of 20 text shapes)
// through the app's inspector model, while a 10 ms timer ticks on the GUI thread. The reads,
// the installed-font check, the usage lists and the occurrence index all run off the GUI
// thread, so the longest gap between two ticks should stay under 50 ms.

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

namespace {

constexpr qint64 tickMs = 10;
constexpr qint64 longestGapAllowedMs = 50;

// The deck written once to the temporary folder; removed when the program ends.
const std::filesystem::path& deckFile() {
    struct Deck {
        std::filesystem::path folder;
        std::filesystem::path file;
        Deck() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-gui-bench-XXXXXX").string();
            folder = mkdtemp(pattern.data());
            file = BenchDecks::largeDeck().writeTo(folder / "large.pptx");
        }
        ~Deck() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };
    static const Deck deck;
    return deck.file;
}

// The longest time between two ticks (or from the start to the first tick, or from the last
// tick to the end) while one open runs to its end.
qint64 longestGapWhileOpening(Tavolin::InspectorModel& model) {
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
    model.open(deckFile());
    if (model.isLoading()) loop.exec();
    tick();
    return longest;
}

void BM_OpenKeepsTheGUIThreadFree(benchmark::State& state) {
    deckFile();
    Tavolin::InspectorModel model;
    qint64 longest = 0;
    for (auto _ : state) longest = std::max(longest, longestGapWhileOpening(model));
    if (model.lastError()) state.SkipWithError(model.lastError()->c_str());
    state.counters["longestGapMs"] = static_cast<double>(longest);
    state.counters["withinBudget"] = longest < longestGapAllowedMs ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_OpenKeepsTheGUIThreadFree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
