// The hidden-slide check reads a slide only up to its root's start tag, so a slide
// padded to 10 MB after the root costs no more than a small one.

#include <PPTXAdapter/HiddenSlides.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A hidden slide whose root holds shapes until the part reaches the given size.
Bytes slide(std::size_t targetSize) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                       R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" show="0">)"
                       R"(<p:cSld><p:spTree>)";
    const std::string shape = R"(<p:sp><p:txBody><a:p><a:r><a:rPr lang="en-US"/><a:t>Padding text</a:t></a:r>)"
                              R"(</a:p></p:txBody></p:sp>)";
    while (text.size() < targetSize) text += shape;
    text += "</p:spTree></p:cSld></p:sld>";
    return Bytes(text.begin(), text.end());
}

void hiddenSlideCheck(benchmark::State& state) {
    const Bytes part = slide(static_cast<std::size_t>(state.range(0)));
    const std::string path = "ppt/slides/slide1.xml";
    for (auto _ : state) benchmark::DoNotOptimize(PPTXAdapter::isHiddenSlide(part, path));
    state.counters["partBytes"] = static_cast<double>(part.size());
}

}  // namespace

BENCHMARK(hiddenSlideCheck)->Arg(1 << 10)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
