// The text engine's costs: preparing a text box (font resolution, Office line
// metrics, the line and pair passes) and laying the prepared text out, on a
// long paragraph of Latin words and many short mixed Japanese paragraphs, on
// Japanese whose family is not installed (every character falls back), and on
// runs that each name a language of their own. The time per word, character
// or run should stay flat as the text grows: nothing here may be quadratic in
// the number of lines, runs or languages. Framing a shaped text again costs
// far less than shaping it: measuring and drawing share one shaping.

#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include <benchmark/benchmark.h>

#include <string>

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

// Prepares the text made for the benchmark's size again and again; items are that size.
void prepareRepeatedly(benchmark::State& state, LayoutText (*make)(int)) {
    LayoutText text = make(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(prepareText(text, 400, "bench"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void prepareLongText(benchmark::State& state) {
    prepareRepeatedly(state, longText);
}
BENCHMARK(prepareLongText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void layOutPreparedText(benchmark::State& state) {
    PreparedText prepared = prepareText(longText(static_cast<int>(state.range(0))), 400, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(TextFrame::layout(prepared.attributed, 400));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(layOutPreparedText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Framing alone, at widths that change every time: the shaping that
// preparation handed out is set in lines again without shaping anything.
void frameShapedText(benchmark::State& state) {
    PreparedText prepared = prepareText(longText(static_cast<int>(state.range(0))), 400, "bench");
    double width = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextFrame::layout(prepared.attributed, prepared.shaped, width));
        width = width < 500 ? width + 7 : 300;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(frameShapedText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Ideographs in a family no machine has, with no East Asian family to try.
LayoutText fallbackText(int characters) {
    LayoutRun run;
    run.fontFamily = "Not Installed Gothic";
    run.fontSize = 18;
    run.language = "ja-JP";
    for (int i = 0; i < characters; ++i) {
        // U+4E00 to U+9E1F: three bytes of UTF-8 each.
        auto scalar = static_cast<unsigned>(0x4E00 + (i * 7) % 20000);
        run.text += static_cast<char>(0xE0 | (scalar >> 12));
        run.text += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        run.text += static_cast<char>(0x80 | (scalar & 0x3F));
    }
    LayoutParagraph paragraph;
    paragraph.runs.push_back(run);
    LayoutText text;
    text.wrap = true;
    text.paragraphs.push_back(paragraph);
    return text;
}

void prepareFallbackText(benchmark::State& state) {
    prepareRepeatedly(state, fallbackText);
}
BENCHMARK(prepareFallbackText)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One run per word, each naming a language tag of its own.
LayoutText manyLanguages(int runs) {
    LayoutParagraph paragraph;
    for (int i = 0; i < runs; ++i) {
        LayoutRun run;
        run.text = "word ";
        run.fontFamily = "Calibri";
        run.fontSize = 18;
        run.language = std::string("en-x-") + std::to_string(i) + "-" + static_cast<char>('a' + i % 26);
        paragraph.runs.push_back(run);
    }
    LayoutText text;
    text.wrap = true;
    text.paragraphs.push_back(paragraph);
    return text;
}

void prepareManyLanguages(benchmark::State& state) {
    prepareRepeatedly(state, manyLanguages);
}
BENCHMARK(prepareManyLanguages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
