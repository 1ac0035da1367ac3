// Opening and inspecting a deck at the speed of its bytes. Each row opens a deck from its file,
// runs the inspector's nine reads and the audit, and puts that time side by side with a floor
// measured in the same process: inflating every entry with its CRC check, plus expat tokenizing
// every XML part with no handlers, on one thread. Letting go of the results is not part of an
// open (the app does it later, on the pool): it is reported beside the ratio as teardown_ms.
// Each open follows a floor, as a user's open follows a quiet machine: the goal is checked on
// that figure. Beside it, steady_ratio is the open's median once opens run one after another
// and the machine's idle cores are awake, which separates what the code costs from what the
// machine's scheduler costs in spreading work over cores the floor's single thread left idle.
// Goals, per deck and number of cores:
//   336 slides, 20 MB (pictures stored):  <= 1.0x the floor on one core, <= 0.25x on eight;
//   3,200 small slides:                   <= 1.5x the floor on one core, <= 1.0x on eight.
// Peak resident memory of the whole open: <= 20 MB + twice the package's uncompressed XML.
//
// Every row runs in a child process whose CPU affinity is set before any thread starts, so the
// shared pool sizes itself to the cores it may use, and whose peak RSS is its own. The decks are
// written to the temporary folder by a child too, so the parent stays small.

#include <AuditEngine/AuditEngine.hpp>
#include <OOXMLCore/ZipArchive.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Files.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/PresentationReads.hpp>

#include "LargeDeck.hpp"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace PresentationTestSupport;
namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5;
// Back-to-back opens: the first ones wake the machine's idle cores and are not counted. A
// virtual machine may take a few hundred milliseconds of steady load to give all its cores back.
constexpr int warmUpOpens = 30;
constexpr int steadyOpens = 9;

struct DeckShape {
    const char* name;
    int slides;
    int shapesPerSlide;
    std::size_t pictureBytesPerSlide;  // stored, as media usually is
};

constexpr DeckShape decks[] = {
    {"336 slides, 20 MB", 336, BenchDecks::shapesPerSlide, 46 * 1024},
    {"3200 small slides", 3200, 1, 0},
};

struct Goal {
    double oneCore;
    double eightCores;
};
constexpr Goal goals[] = {{1.0, 0.25}, {1.5, 1.0}};

PresentationBuilder deckOf(const DeckShape& shape) {
    auto pattern = BenchDecks::largeDeck();
    PresentationBuilder deck;
    for (int s = 0; s < shape.slides; ++s) {
        auto slide = pattern.slides[static_cast<std::size_t>(s) % pattern.slides.size()];
        slide.shapes.resize(static_cast<std::size_t>(shape.shapesPerSlide));
        if (shape.pictureBytesPerSlide > 0) slide.pictures.push_back(PictureSpec{});
        deck.slides.push_back(std::move(slide));
    }
    return deck;
}

Bytes packageOf(const DeckShape& shape) {
    auto builder = deckOf(shape).packageBuilder();
    std::uint32_t seed = 12345;
    for (auto& entry : builder.entries()) {
        if (!entry.name.starts_with("ppt/media/")) continue;
        entry.method = 0;
        entry.content.resize(shape.pictureBytesPerSlide);
        for (auto& byte : entry.content) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    return builder.build();
}

// The decks carry the benchmark process's id: runs at the same time (other builds on a shared
// machine) would otherwise remove each other's decks.
const pid_t benchmarkProcess = getpid();

fs::path deckPath(std::size_t deck) {
    return fs::temp_directory_path() /
           ("tavolin-opengoals-" + std::to_string(benchmarkProcess) + "-" + std::to_string(deck) + ".pptx");
}

// Runs body in a child process pinned to the first `cores` CPUs; returns what it wrote to the
// pipe and its peak RSS in kilobytes.
template <class T, class Body>
std::pair<T, long> inChild(int cores, Body body) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (cores > 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu = 0; cpu < cores; ++cpu) CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        T result = body();
        const bool written = write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    T result{};
    const bool read = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("benchmark child failed");
    return {result, usage.ru_maxrss};
}

void writeDecksOnce() {
    static const bool written = [] {
        inChild<int>(0, [] {
            // Aged like a deck that was saved a while ago, which is read in place from its file;
            // one written moments earlier is read whole.
            for (std::size_t d = 0; d < std::size(decks); ++d) {
                Platform::writeFileAtomically(deckPath(d), packageOf(decks[d]));
                fs::last_write_time(deckPath(d), fs::file_time_type::clock::now() - std::chrono::hours(1));
            }
            return 1;
        });
        return true;
    }();
    (void)written;
}

bool isXML(const std::string& name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

// The floor: every entry inflated with its CRC checked, every XML part tokenized by expat with
// no handlers, one thread. The archive is handed back, so that letting go of it is timed apart,
// as the open's results are.
std::unique_ptr<OOXMLCore::ZipArchive> floorPass(const fs::path& path) {
    auto archive = std::make_unique<OOXMLCore::ZipArchive>(Platform::readFile(path));
    for (const auto& name : archive->entryOrder()) {
        const auto bytes = archive->read(name);
        if (!isXML(name)) continue;
        XML_Parser parser = XML_ParserCreate(nullptr);
        const auto status =
            XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), XML_TRUE);
        XML_ParserFree(parser);
        if (status != XML_STATUS_OK) throw std::runtime_error("floor: " + name + " does not parse");
    }
    return archive;
}

std::int64_t xmlBytes(const fs::path& path) {
    const OOXMLCore::ZipArchive archive(Platform::readFile(path));
    std::int64_t total = 0;
    for (const auto& [name, entry] : archive.entries())
        if (isXML(name)) total += entry.uncompressedSize;
    return total;
}

// What the inspector holds while a deck is shown. It lets go of it only when the next deck comes
// or the window closes, and then on the pool, off the path of what the user waits for.
struct OpenedDeck {
    PPTXAdapter::PresentationDocument document;
    Tavolin::PresentationReads reads;
    PresentationModel::ThemeAudit audit;
};

// What the app does for an open: the file read and checked, the nine reads, then the audit.
std::unique_ptr<OpenedDeck> openPass(const fs::path& path) {
    auto document = PPTXAdapter::PresentationDocument::open(path);
    auto reads = Tavolin::readConcurrently(document, Platform::CancellationToken());
    const PresentationModel::AuditInputs inputs{std::set<Themes::FontName>{Themes::FontName("Calibri")},
                                                {Themes::LanguageTag("en-US")}};
    auto audit = AuditEngine::audit(reads.inventory, reads.themes, inputs);
    benchmark::DoNotOptimize(audit.issues.size());
    return std::make_unique<OpenedDeck>(OpenedDeck{std::move(document), std::move(reads), std::move(audit)});
}

double secondsOf(const auto& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Times {
    double floorSeconds;
    double openSeconds;
    double teardownSeconds;
    double steadyOpenSeconds;
};

// The median open once opens follow each other with no pause; each lets go of its results
// before the next, as the inspector does when another deck comes.
double steadyOpenSeconds(const fs::path& path) {
    std::vector<double> opens;
    for (int open = 0; open < warmUpOpens + steadyOpens; ++open) {
        std::unique_ptr<OpenedDeck> opened;
        const double seconds = secondsOf([&] { opened = openPass(path); });
        if (open >= warmUpOpens) opens.push_back(seconds);
    }
    return median(opens);
}

// Floor and open alternate, so a change in the machine's speed during the run meets both;
// medians of `rounds` each. An open is timed until its audit is done; letting go of its results
// is timed on its own and reported beside it, as is the floor's letting go of its archive.
void BM_Open(benchmark::State& state) {
    writeDecksOnce();
    const auto deck = static_cast<std::size_t>(state.range(0));
    const int cores = static_cast<int>(state.range(1));
    const fs::path path = deckPath(deck);
    Times times{};
    for (auto _ : state) {
        times = inChild<Times>(cores, [&] {
                    floorPass(path);
                    openPass(path);
                    std::vector<double> floors, opens, teardowns;
                    for (int r = 0; r < rounds; ++r) {
                        std::unique_ptr<OOXMLCore::ZipArchive> archive;
                        floors.push_back(secondsOf([&] { archive = floorPass(path); }));
                        archive.reset();
                        std::unique_ptr<OpenedDeck> opened;
                        opens.push_back(secondsOf([&] { opened = openPass(path); }));
                        teardowns.push_back(secondsOf([&] { opened.reset(); }));
                    }
                    return Times{median(floors), median(opens), median(teardowns), steadyOpenSeconds(path)};
                }).first;
        state.SetIterationTime(times.openSeconds);
    }
    const double goal = cores == 1 ? goals[deck].oneCore : goals[deck].eightCores;
    state.SetLabel(decks[deck].name);
    state.counters["floor_ms"] = times.floorSeconds * 1e3;
    state.counters["teardown_ms"] = times.teardownSeconds * 1e3;
    state.counters["ratio"] = times.openSeconds / times.floorSeconds;
    state.counters["steady_ratio"] = times.steadyOpenSeconds / times.floorSeconds;
    state.counters["goal"] = goal;
    state.counters["met"] = times.openSeconds / times.floorSeconds <= goal ? 1 : 0;
}

// Peak resident memory of one open (the nine reads and the audit included) in a fresh process
// on eight cores, beside the floor's own peak.
void BM_PeakMemory(benchmark::State& state) {
    writeDecksOnce();
    const auto deck = static_cast<std::size_t>(state.range(0));
    const fs::path path = deckPath(deck);
    long openKB = 0, floorKB = 0;
    std::int64_t xml = 0;
    for (auto _ : state) {
        openKB = inChild<int>(8, [&] {
                     openPass(path);
                     return 1;
                 }).second;
        floorKB = inChild<int>(1, [&] {
                      floorPass(path);
                      return 1;
                  }).second;
        xml = inChild<std::int64_t>(1, [&] { return xmlBytes(path); }).first;
    }
    const double limitMB = 20.0 + 2.0 * static_cast<double>(xml) / 1e6;
    state.SetLabel(decks[deck].name);
    state.counters["rss_MB"] = static_cast<double>(openKB) * 1024 / 1e6;
    state.counters["floor_rss_MB"] = static_cast<double>(floorKB) * 1024 / 1e6;
    state.counters["xml_MB"] = static_cast<double>(xml) / 1e6;
    state.counters["limit_MB"] = limitMB;
    state.counters["met"] = static_cast<double>(openKB) * 1024 / 1e6 <= limitMB ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_Open)
    ->ArgNames({"deck", "cores"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->ArgName("deck")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    for (std::size_t d = 0; d < std::size(decks); ++d) fs::remove(deckPath(d), ignored);
    return 0;
}
