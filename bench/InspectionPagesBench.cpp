// The fonts page lists every font of a deck without a limit, so a deck of
// 10,000 fonts that no computer has must still build the page in under
// 100 ms: the rows from the inspector's font list, the list's item model,
// and the widgets that show it (offscreen). The audit page, which shows the
// same 10,000 missing fonts cut after 50 rows, and the rows alone run beside it.

#include <TavolinWidgets/presentation/PresentationAuditView.hpp>
#include <TavolinWidgets/presentation/PresentationFontsView.hpp>

#include <Tavolin/InspectorModel.hpp>
#include <Tavolin/presentation/TypographyInventory.hpp>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace Tavolin;

constexpr int fontCount = 10000;

// An inspector holding a deck of `fontCount` missing fonts, read from no file.
struct MissingFontsDeck {
    CommandRelay relay;
    InspectorModel model{InspectionServices{
        [](const std::filesystem::path&, const Platform::CancellationToken&) {
            PresentationReads reads;
            for (int font = 0; font < fontCount; ++font) {
                PresentationModel::FontOccurrence occurrence;
                const Themes::FontName name("Missing Face " + std::to_string(font));
                occurrence.reference = Themes::FontReference::named(name);
                occurrence.resolvedFont = name;
                occurrence.location = PresentationModel::PresentationLocation::wholePart(
                    PresentationModel::PresentationPartKind::slide, font / 20 + 1);
                reads.inventory.fonts.push_back(occurrence);
            }
            return reads;
        },
        [](const PresentationModel::PresentationInventory& inventory, const PresentationModel::PresentationThemes&,
           const PresentationModel::AuditInputs&) {
            PresentationModel::ThemeAudit audit;
            for (const auto& occurrence : inventory.fonts)
                audit.issues.push_back(PresentationModel::ThemeIssue::missingFont(*occurrence.resolvedFont, 1));
            return audit;
        }}};

    MissingFontsDeck() {
        model.open("missing fonts.pptx");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (model.isLoading() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (model.fonts().size() != fontCount) throw std::runtime_error("the deck did not open");
    }
};

MissingFontsDeck& deck() {
    static MissingFontsDeck shared;
    return shared;
}

void FontRows(benchmark::State& state) {
    auto& fonts = deck().model.fonts();
    for (auto _ : state) benchmark::DoNotOptimize(fontRows(fonts));
}

// Budget: 100 ms.
void FontsPage(benchmark::State& state) {
    auto& shared = deck();
    for (auto _ : state) {
        TavolinWidgets::PresentationFontsView page(shared.model, shared.relay);
        page.resize(900, 700);
        benchmark::DoNotOptimize(page.tree());
    }
}

void AuditPage(benchmark::State& state) {
    auto& shared = deck();
    for (auto _ : state) {
        TavolinWidgets::PresentationAuditView page(shared.model, shared.relay);
        benchmark::DoNotOptimize(&page);
    }
}

BENCHMARK(FontRows)->Unit(benchmark::kMillisecond);
BENCHMARK(FontsPage)->Unit(benchmark::kMillisecond);
BENCHMARK(AuditPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
