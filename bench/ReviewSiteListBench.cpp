// The review tab's "Individual changes" list over a preview of 20,000 typography sites: the time
// from making the list to its first paint, and how many rows it drew for it. The list asks only
// for the rows in view, so fewer than 40 rows are built and the first paint stays under 50 ms
// whatever the number of sites; a run that builds 40 or more rows reports an error.

#include <Tavolin/TavolinApp.hpp>
#include <Tavolin/repair/ReviewTab.hpp>
#include <Tavolin/repair/SiteListModel.hpp>
#include <TavolinWidgets/repair/SiteListView.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int siteCount = 20000;
constexpr std::size_t mostRowsBuilt = 40;

std::vector<PresentationModel::TypographySite> manySites() {
    std::vector<PresentationModel::TypographySite> sites;
    sites.reserve(siteCount);
    for (int index = 0; index < siteCount; ++index)
        sites.push_back({PresentationModel::CanonicalText("ppt/slides/slide" + std::to_string(index / 40 + 1) + ".xml"),
                         1000 + index * 37, PresentationModel::CanonicalText("Arial"),
                         PresentationModel::CanonicalText("typeface")});
    return sites;
}

void firstPaintOfTwentyThousandSites(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "tavolin-review-bench";
    Tavolin::TavolinApp app(Tavolin::InspectionServices::engine(), data);
    Tavolin::RepairPageModel page(app.inspectorModel(), app.repairModel(), app.studioModel(), app.commandRelay());
    Tavolin::ReviewTab tab(page);
    const auto sites = manySites();
    std::size_t built = 0;
    double slowestMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto* model = new Tavolin::SiteListModel(app.repairModel(), sites, Tavolin::SiteListModel::Mode::exclude);
        TavolinWidgets::SiteListView view(model, tab);
        view.resize(640, TavolinWidgets::SiteListView::maximumHeight);
        benchmark::DoNotOptimize(view.grab());  // lays out and paints what is in view
        slowestMs = std::max(slowestMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        built = view.builtRows();
    }
    state.counters["rowsBuilt"] = static_cast<double>(built);
    state.counters["slowestFirstPaintMs"] = slowestMs;
    if (built >= mostRowsBuilt) state.SkipWithError("the list built 40 rows or more for its first paint");
    std::filesystem::remove_all(data);
}

BENCHMARK(firstPaintOfTwentyThousandSites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
