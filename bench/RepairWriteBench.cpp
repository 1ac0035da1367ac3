// Saving a repaired copy of a large deck in which one slide changes should cost about one copy
// of the file: every untouched entry is copied as stored, only the changed slide is re-encoded.
// The save is timed as the app runs it: the source is opened again, the plan applied and the copy
// written atomically (temporary file, sync, rename). It is timed side by side with a plain copy
// of the file (as cp makes it) and with that copy followed by a sync of the copy, the durability
// the save gives; both ratios are reported. A second row times the save as the app's repair
// workflow makes it, the source's fingerprint included; a third times the save button's own call,
// the repair model's save after its preview, from the click until the model is no longer working
// (the source opened again, its fingerprint compared with the preview's, the copy written, the
// result stored on the GUI thread). Further rows time each baseline on its own.
// The deck size is REPAIRBENCH_MB megabytes (default 200), built in the temporary folder.

#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Files.hpp>
#include <PresentationModel/RepairPlan.hpp>
#include <PresentationModel/RepairPreview.hpp>
#include <PresentationTestSupport/PresentationBuilder.hpp>
#include <Tavolin/repair/RepairModel.hpp>
#include <Tavolin/repair/RepairServices.hpp>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace PresentationTestSupport;
namespace fs = std::filesystem;

namespace {

constexpr int slideCount = 120;

std::size_t deckBytes() {
    const char* value = std::getenv("REPAIRBENCH_MB");
    const long megabytes = value ? std::atol(value) : 200;
    return static_cast<std::size_t>(megabytes > 1 ? megabytes : 1) * 1024 * 1024;
}

// Slides of text, each with a picture; the pictures are stored (as media usually is) and bring
// the package to the size asked for. Only slide 1 uses the font the plan replaces.
const fs::path& deckPath() {
    static const fs::path path = [] {
        PresentationBuilder deck;
        for (int i = 1; i <= slideCount; ++i) {
            std::vector<RunSpec> runs;
            for (int line = 0; line < 40; ++line)
                runs.push_back({.text = "Slide " + std::to_string(i) + " line " + std::to_string(line),
                                .latin = i == 1 ? "Arial" : "Georgia",
                                .lang = "en-US"});
            deck.slides.push_back({.shapes = {ShapeSpec::textBox(runs)}, .pictures = {PictureSpec{}}});
        }
        auto builder = deck.packageBuilder();
        const std::size_t pictureBytes = deckBytes() / slideCount;
        std::uint32_t seed = 12345;
        for (auto& entry : builder.entries()) {
            if (!entry.name.starts_with("ppt/media/")) continue;
            entry.method = 0;
            entry.content.resize(pictureBytes);
            for (auto& byte : entry.content) {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<std::uint8_t>(seed >> 24);
            }
        }
        const fs::path file = fs::temp_directory_path() / "tavolin-repairbench-deck.pptx";
        Platform::writeFileAtomically(file, builder.build());
        // A deck the user saves a copy of was written earlier, not a moment ago: a file modified
        // within the last seconds is never trusted to keep its identity, and its untouched
        // entries would be written from memory instead of copied by the kernel.
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::minutes(1));
        return file;
    }();
    return path;
}

fs::path destination() {
    return fs::temp_directory_path() / "tavolin-repairbench-copy.pptx";
}

PresentationModel::RepairPlan replacingArial() {
    PresentationModel::RepairPlan plan;
    plan.rules = {PresentationModel::RepairRule{
        PresentationModel::RepairRule::ReplaceFont{Themes::FontName("Arial"),
                                                   PresentationModel::FontDestination::named(Themes::FontName("Inter")),
                                                   {Themes::FontScript::latin}}}};
    return plan;
}

// The save as the repair workflow runs it: the source opened again, then the copy written.
void saveRepairedCopy(const PresentationModel::RepairPlan& plan) {
    const auto document = PPTXAdapter::PresentationDocument::open(deckPath());
    const auto report = document.write(plan, destination());
    benchmark::DoNotOptimize(report.changedParts.size());
}

// The save as the app's repair workflow makes it: the source opened again with its fingerprint,
// which the workflow compares with the preview's, then the copy written. The preview before it
// (here the untimed first round) fingerprinted the same file.
void saveAsTheApp(const PresentationModel::RepairPlan& plan) {
    static const auto services = Tavolin::RepairServices::engine();
    const auto source = services.open(deckPath());
    benchmark::DoNotOptimize(source.fingerprint.size());
    const auto report = source.write(plan, destination());
    benchmark::DoNotOptimize(report.changedParts.size());
}

// The save as the save button starts it: the repair model's save, after a preview of the same
// plan (the untimed first round), run until the model is no longer working.
void saveThroughTheRepairModel(const PresentationModel::RepairPlan&) {
    static Tavolin::RepairModel* model = [] {
        auto* made = new Tavolin::RepairModel;
        made->setFontRules({Tavolin::FontRuleDraft{
            .id = "arial", .from = Themes::FontName("Arial"), .to = PresentationModel::CanonicalText("Inter")}});
        return made;
    }();
    // The loop sleeps until the model is done, as the app's does: a busy wait would take a core
    // from the save's own workers.
    const auto runToEnd = [](const auto& start) {
        QEventLoop loop;
        QObject::connect(model, &Tavolin::RepairModel::isWorkingChanged, &loop, [&] {
            if (!model->isWorking()) loop.quit();
        });
        start();
        if (model->isWorking()) loop.exec();
        if (model->lastError()) throw std::runtime_error(*model->lastError());
    };
    if (!model->preview()) runToEnd([] { model->previewChanges(deckPath()); });
    runToEnd([] { model->save(deckPath(), destination()); });
}

void plainCopy() {
    fs::copy_file(deckPath(), destination(), fs::copy_options::overwrite_existing);
}

// cp followed by sync of the copy.
void plainCopySynced() {
    plainCopy();
    const int fd = ::open(destination().c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

double secondsOf(const auto& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times the save, a plain copy and a synced copy one after the other, so the three
// meet the same cache and disk state; the reported time is the save's.
template <void (*save)(const PresentationModel::RepairPlan&)>
void BM_SaveRepairedCopy(benchmark::State& state) {
    const auto plan = replacingArial();
    // The deck is built once, before anything is timed. One untimed round first: the first save
    // and copy after building a deck this size pay for the memory and cache the build left
    // behind (seconds under load, for either of them), which a user saving a deck never meets.
    save(plan);
    plainCopySynced();
    double saved = 0, copy = 0, synced = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { save(plan); });
        state.SetIterationTime(seconds);
        saved += seconds;
        state.PauseTiming();
        copy += secondsOf(plainCopy);
        synced += secondsOf(plainCopySynced);
        state.ResumeTiming();
    }
    const auto perIteration = [&](double total) { return total / static_cast<double>(state.iterations()) * 1e3; };
    state.counters["cp_ms"] = perIteration(copy);
    state.counters["cp+sync_ms"] = perIteration(synced);
    state.counters["save/cp"] = saved / copy;
    state.counters["save/(cp+sync)"] = saved / synced;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(deckPath())));
}

// The write alone, from a document opened before timing: the save without reading the source
// again, so the difference from the row above is what the second open costs.
void BM_WriteOpenedDocument(benchmark::State& state) {
    const auto plan = replacingArial();
    const auto document = PPTXAdapter::PresentationDocument::open(deckPath());
    document.write(plan, destination());  // untimed, as in the row above
    plainCopySynced();
    double save = 0, synced = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { benchmark::DoNotOptimize(document.write(plan, destination())); });
        state.SetIterationTime(seconds);
        save += seconds;
        state.PauseTiming();
        synced += secondsOf(plainCopySynced);
        state.ResumeTiming();
    }
    state.counters["cp+sync_ms"] = synced / static_cast<double>(state.iterations()) * 1e3;
    state.counters["write/(cp+sync)"] = save / synced;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(deckPath())));
}

void BM_PlainCopy(benchmark::State& state) {
    for (auto _ : state) plainCopy();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(deckPath())));
}

void BM_PlainCopySynced(benchmark::State& state) {
    for (auto _ : state) plainCopySynced();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(deckPath())));
}

// The atomic write alone, on bytes already read: what the save adds over a synced copy beyond it.
void BM_AtomicCopy(benchmark::State& state) {
    for (auto _ : state) Platform::writeFileAtomically(destination(), Platform::readFile(deckPath()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(deckPath())));
}

}  // namespace

BENCHMARK(BM_SaveRepairedCopy<saveRepairedCopy>)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SaveRepairedCopy<saveAsTheApp>)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SaveRepairedCopy<saveThroughTheRepairModel>)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WriteOpenedDocument)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopySynced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AtomicCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove(deckPath(), ignored);
    fs::remove(destination(), ignored);
    return 0;
}
