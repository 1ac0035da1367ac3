// The text engine's costs: preparing a text box (font resolution, Office line
// metrics, the line and pair passes) and laying the prepared text out, on a
// long paragraph of Latin words and many short mixed Japanese paragraphs. The
// time per word should stay flat as the text grows: nothing here may be
// quadratic in the number of lines or runs.

#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace Orvessa::PresentationModel;
using namespace Orvessa::PresentationRendering;

LayoutText longText(int words) {
    LayoutRun run;
    run.fontFamily = "Calibri";
    run.eastAsianFontFamily = "Meiryo";
    run.fontSize = 18;
    run.language = "ja-JP";
    LayoutParagraph first;
    for (int i = 0; i < words; ++i) run.text += "word ";
    first.runs.push_back(run);
    first.lineSpacingValue = LayoutSpacing::percentage(1.5);
    LayoutText text;
    text.wrap = true;
    text.paragraphs.push_back(first);
    run.text = "日本語の text";
    for (int i = 0; i < words / 10; ++i) {
        LayoutParagraph short_;
        short_.runs.push_back(run);
        text.paragraphs.push_back(short_);
    }
    return text;
}

void prepareLongText(benchmark::State& state) {
    LayoutText text = longText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SlideRenderer::prepareText(text, 400, "bench"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(prepareLongText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void layOutPreparedText(benchmark::State& state) {
    PreparedText prepared = SlideRenderer::prepareText(longText(static_cast<int>(state.range(0))), 400, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(TextFrame::layout(prepared.attributed, 400));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(layOutPreparedText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
