// The XML byte layer against expat on the same synthetic slide part, and the
// patcher's cost as the number of patches doubles.

#include <OOXMLCore/XMLPatcher.hpp>
#include <OOXMLCore/XMLTokenizer.hpp>

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SyntheticSlide.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A slide part of about the given size: a root with namespace declarations and
// many shapes holding runs with language attributes, text and an entity.
const Bytes& syntheticSlide(std::size_t targetSize) {
    static std::map<std::size_t, Bytes> cache;
    Bytes& part = cache[targetSize];
    if (!part.empty()) return part;
    const std::string shape =
        R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Text Placeholder 3"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr>)"
        R"(<p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>)"
        R"(<a:p><a:r><a:rPr lang="en-US" altLang="ja-JP" dirty="0"><a:latin typeface="Arial"/></a:rPr>)"
        R"(<a:t>Quarterly results &amp; outlook for the region</a:t></a:r><a:endParaRPr lang="en-US" dirty="0"/></a:p>)"
        R"(</p:txBody></p:sp>)";
    part = BenchSupport::syntheticSlidePart(shape, targetSize);
    return part;
}

constexpr std::size_t tokenizerPartSize = 50u << 20;
constexpr std::size_t patcherPartSize = 20u << 20;

void tokenizerWalk(benchmark::State& state, const OOXMLCore::NameSet& attributes) {
    const Bytes& part = syntheticSlide(tokenizerPartSize);
    static const OOXMLCore::NameSet everyElement;
    for (auto _ : state) {
        std::size_t events = 0;
        OOXMLCore::XMLTokenizer::walk(part, "ppt/slides/slide1.xml", attributes, everyElement,
                                      [&](const OOXMLCore::XMLTokenizer::Event&) { ++events; });
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
}

void BM_TokenizerNoAttributes(benchmark::State& state) {
    tokenizerWalk(state, {});
}
void BM_TokenizerLanguageAttributes(benchmark::State& state) {
    tokenizerWalk(state, {"lang", "altLang"});
}

void XMLCALL emptyStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL emptyEnd(void*, const XML_Char*) {}
void XMLCALL emptyCharacters(void*, const XML_Char*, int) {}

void BM_ExpatEmptyHandlers(benchmark::State& state) {
    const Bytes& part = syntheticSlide(tokenizerPartSize);
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, emptyStart, emptyEnd);
        XML_SetCharacterDataHandler(parser, emptyCharacters);
        const auto status =
            XML_Parse(parser, reinterpret_cast<const char*>(part.data()), static_cast<int>(part.size()), 1);
        XML_ParserFree(parser);
        if (status != XML_STATUS_OK) state.SkipWithError("expat refused the part");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
}

// Evenly spread replacements of five bytes by six, given in reverse order so
// that the patcher has to sort them.
void BM_PatcherApply(benchmark::State& state) {
    const Bytes& part = syntheticSlide(patcherPartSize);
    const auto count = static_cast<std::int64_t>(state.range(0));
    const std::int64_t stride = static_cast<std::int64_t>(part.size()) / count;
    std::vector<OOXMLCore::XMLPatch> patches;
    patches.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = count - 1; i >= 0; --i)
        patches.push_back({{i * stride, i * stride + 5}, {'d', 'e', '-', 'D', 'E', '!'}});
    for (auto _ : state) {
        auto patched = OOXMLCore::XMLPatcher::apply(patches, part, "ppt/slides/slide1.xml");
        benchmark::DoNotOptimize(patched.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
}

}  // namespace

BENCHMARK(BM_TokenizerNoAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizerLanguageAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatEmptyHandlers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatcherApply)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
