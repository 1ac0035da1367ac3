// The preview engine's element tree on a synthetic slide part shaped like the
// parts a deck holds (a few attributes on most elements, prefixed relationship
// attributes here and there): reading it into a tree and dropping it, looking up
// attributes across the tree, and writing it back.

#include <SlideCore/MarkupNode.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SyntheticSlide.hpp"

namespace {

using SlideCore::MarkupNode;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t partSize = 1u << 20;

const Bytes& syntheticSlide() {
    static const Bytes part = [] {
        const std::string shapes =
            R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Text Placeholder 3"/><p:cNvSpPr><a:spLocks noGrp="1"/>)"
            R"(</p:cNvSpPr><p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm rot="0">)"
            R"(<a:off x="838200" y="1825625"/><a:ext cx="10515600" cy="4351338"/></a:xfrm>)"
            R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill>)"
            R"(<a:ln w="12700" cap="flat" cmpd="sng" algn="ctr"/></p:spPr><p:txBody>)"
            R"(<a:bodyPr vert="horz" wrap="square" lIns="91440" tIns="45720" rIns="91440" bIns="45720" rtlCol="0"/>)"
            R"(<a:lstStyle/><a:p><a:pPr marL="0" indent="0" algn="l"/><a:r>)"
            R"(<a:rPr lang="en-US" altLang="ja-JP" sz="2400" b="1" dirty="0"><a:latin typeface="Arial"/></a:rPr>)"
            R"(<a:t>Quarterly results &amp; outlook for the region</a:t></a:r><a:endParaRPr lang="en-US" dirty="0"/>)"
            R"(</a:p></p:txBody></p:sp><p:pic><p:nvPicPr><p:cNvPr id="5" name="Picture 4" descr="Chart"/>)"
            R"(<p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill>)"
            R"(<a:blip r:embed="rId2" cstate="print"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
            R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></a:xfrm></p:spPr></p:pic>)";
        return BenchSupport::syntheticSlidePart(shapes, partSize);
    }();
    return part;
}

MarkupNode::Pointer parsed() {
    return MarkupNode::parse(syntheticSlide(), "ppt/slides/slide1.xml", SlideCore::PackageLimits{});
}

// Reading includes dropping the tree: both are paid for every part a preview reads.
void BM_MarkupParseAndDrop(benchmark::State& state) {
    for (auto _ : state) {
        MarkupNode::Pointer root = parsed();
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * syntheticSlide().size()));
}

// The lookups the readers make of every element: a few present keys, a few absent, one relationship.
std::size_t lookUp(const MarkupNode& node) {
    std::size_t found = 0;
    for (const char* key : {"id", "name", "x", "cy", "val", "lang", "sz", "missing", "typeface"}) {
        found += node.attr(key).has_value();
    }
    found += node.rel("embed").has_value();
    for (const MarkupNode::Content& item : node.content) {
        if (const auto* child = std::get_if<MarkupNode::Pointer>(&item)) found += lookUp(**child);
    }
    return found;
}

void BM_MarkupAttributeLookups(benchmark::State& state) {
    const MarkupNode::Pointer root = parsed();
    for (auto _ : state) benchmark::DoNotOptimize(lookUp(*root));
}

void BM_MarkupWrite(benchmark::State& state) {
    const MarkupNode::Pointer root = parsed();
    for (auto _ : state) benchmark::DoNotOptimize(root->xml().size());
}

}  // namespace

BENCHMARK(BM_MarkupParseAndDrop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupAttributeLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
