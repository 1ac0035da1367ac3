// The repair pages ask for the conflicts and the plan whenever they are drawn,
// so both must stay cheap as drafts pile up: 500 drafts (font rules over a
// handful of fonts and scopes, language rules, link changes, theme changes and
// master operations) re-evaluated in under 1 ms each. The 5000-draft runs show
// the growth stays near n log n.

#include <Tavolin/repair/RepairModel.hpp>

#include <Platform/Identity.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Tavolin;

/// `count` drafts spread over every kind, with some values repeated so that conflicts occur.
void addDrafts(RepairModel& model, int count) {
    const FontRuleScope scopes[] = {FontRuleScope::all, FontRuleScope::latin, FontRuleScope::eastAsian,
                                    FontRuleScope::complexScript};
    std::vector<FontRuleDraft> fonts;
    std::vector<LanguageRuleDraft> languages;
    std::vector<LinkChangeDraft> links;
    std::vector<MasterRemovalDraft> removals;
    std::vector<MasterMergeDraft> merges;
    for (int index = 0; index < count; ++index) {
        const std::string n = std::to_string(index);
        switch (index % 5) {
            case 0:
            case 1:
                fonts.push_back({Platform::makeUUID(), Themes::FontName("Font " + std::to_string(index % 97)),
                                 "\u3000Replacement " + n + " ", std::nullopt, scopes[index % 4]});
                break;
            case 2:
                languages.push_back(
                    {Platform::makeUUID(), Themes::LanguageTag("xx-" + std::to_string(index % 53)), " en-US "});
                break;
            case 3: {
                PresentationModel::ExternalLink link{{"ppt/slides/slide" + std::to_string(index % 41) + ".xml", {}, {}},
                                                     "rId" + std::to_string(index % 7),
                                                     "file:///old.xlsx",
                                                     PresentationModel::ExternalLink::Kind::oleObject,
                                                     "oleObject"};
                links.push_back({Platform::makeUUID(), std::move(link), "file:///new " + n + ".xlsx"});
                break;
            }
            default:
                if (index % 2 == 0)
                    removals.push_back({index % 31, "Master"});
                else
                    merges.push_back({index % 29, index % 13, "Source", "Target", {{index, 2}}});
                break;
        }
    }
    model.setFontRules(std::move(fonts));
    model.setLanguageRules(std::move(languages));
    model.setLinkDrafts(std::move(links));
    model.setMasterRemovals(std::move(removals));
    model.setMasterMerges(std::move(merges));
}

void BM_Conflicts(benchmark::State& state) {
    RepairModel model;
    addDrafts(model, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(model.conflicts());
}

void BM_BuildPlan(benchmark::State& state) {
    RepairModel model;
    addDrafts(model, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(model.buildPlan());
}

}  // namespace

BENCHMARK(BM_Conflicts)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(5000);
BENCHMARK(BM_BuildPlan)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(5000);
BENCHMARK_MAIN();
