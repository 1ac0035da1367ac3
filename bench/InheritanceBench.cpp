// The inheritance resolver over one slide of N placeholder shapes whose layout holds N
// placeholders: creation and the first resolve of the slide, which parses its chain.
#include <benchmark/benchmark.h>

#include "InheritanceFixture.hpp"

namespace {

using namespace Orvessa::PresentationLayout;

// The id serves as both shape id and placeholder idx, so a slide shape and a layout shape built
// with the same id are a matching pair. `extra` lands inside the shape properties.
std::string shape(int id, const std::string& extra) {
    const std::string index = std::to_string(id);
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + index + R"(" name="s"/><p:cNvSpPr/><p:nvPr><p:ph idx=")" + index +
           R"("/></p:nvPr></p:nvSpPr><p:spPr>)" + extra + "</p:spPr></p:sp>";
}

void resolveSlide(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Testing::ChainXML xml;
    std::vector<SlideCore::Element> elements;
    for (int id = 2; id < count + 2; ++id) {
        // The slide's shape carries no position of its own; only its layout partner has one to
        // inherit.
        xml.slideTree += shape(id, "");
        xml.layoutTree += shape(id, R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></a:xfrm>)");
        SlideCore::Element element;
        element.id = std::to_string(id);
        elements.push_back(std::move(element));
    }
    const Testing::Deck deck = Testing::chainDeck(xml);
    const auto model = Testing::slide("256", elements);
    const auto presentation = deck.build({model});
    for (auto _ : state) {
        // A new resolver per iteration keeps results of an earlier resolve out of the timing. The
        // deck and model are built once, outside it.
        PPTXInheritance inheritance(presentation, Testing::testOptions(), deck.reads());
        benchmark::DoNotOptimize(inheritance.resolve(model));
    }
    state.SetComplexityN(count);
}
// The sizes run are 1250, 4096, 16384 and 20000, and the growth curve is fitted over them.
BENCHMARK(resolveSlide)->RangeMultiplier(4)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
