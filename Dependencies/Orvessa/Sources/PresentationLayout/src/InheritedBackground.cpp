/*
 * Picks a slide's background by collecting the bg elements of the slide, layout and master trees
 * in that order and working from the first one found. If no tree holds a bg, the slide is left
 * untouched. A picture is taken from the typed layout or master read; anything else is rebuilt
 * from XML through InheritedFills, which reports its own failures to the notices.
 */
#include "InheritedBackground.hpp"

#include <utility>
#include <variant>
#include <vector>

namespace Orvessa::PresentationLayout {

using SlideCore::Color;
using SlideCore::Fill;

namespace {

// bgPr is tried before bgRef. The notice here covers a bg with neither child; an empty result from
// the other two paths is left to InheritedFills to report.
std::optional<Fill> background(const InheritanceXML& bg, InheritedFills& fills, InheritanceNotices& notices) {
    if (const InheritanceXML* properties = bg.child("bgPr")) return fills.fill(properties, std::nullopt, std::nullopt);
    if (const InheritanceXML* reference = bg.child("bgRef")) return fills.referenceFill(*reference, std::nullopt);
    notices.warn("layout.background", "継承した背景を解決できません。白を使います。", std::nullopt);
    return std::nullopt;
}

}  // namespace

void inheritBackground(SlideCore::Slide& slide, const SlideChain& chain, InheritedFills fills,
                       InheritanceNotices& notices) {
    struct Background {
        const InheritanceXML* bg;
        const std::optional<Fill>* typed;
    };
    const std::optional<Fill>* layoutFill = chain.layoutRead ? &chain.layoutRead->layout().background : nullptr;
    const std::optional<Fill>* masterFill = chain.masterRead ? &chain.masterRead->master().background : nullptr;
    std::vector<Background> backgrounds;
    // The order of this list makes backgrounds.front() the nearest one. The slide has no typed
    // fill, so its own bg goes through the XML path below.
    for (const auto& [root, typed] :
         {std::pair{chain.slideTree, static_cast<const std::optional<Fill>*>(nullptr)},
          std::pair{chain.layoutTree, layoutFill}, std::pair{chain.masterTree, masterFill}}) {
        const InheritanceXML* common = root ? root->child("cSld") : nullptr;
        if (const InheritanceXML* bg = common ? common->child("bg") : nullptr) backgrounds.push_back({bg, typed});
    }
    if (backgrounds.empty()) return;
    const InheritanceXML* common = chain.slideTree->child("cSld");
    const InheritanceXML* ownBg = common ? common->child("bg") : nullptr;
    const InheritanceXML* properties = ownBg ? ownBg->child("bgPr") : nullptr;
    std::optional<Fill> simple;
    if (properties && properties->child("noFill")) {
        simple = Fill::none();
    } else if (properties) {
        if (auto colour = baseColor(properties->child("solidFill"))) simple = Fill::solid(std::move(*colour));
    }
    // With no bg of its own the slide leaves simple empty, so a background it already has is kept.
    if (slide.background && slide.background != simple) return;
    const Background& nearest = backgrounds.front();
    if (nearest.typed && *nearest.typed && std::holds_alternative<Fill::Picture>((*nearest.typed)->payload)) {
        slide.background = *nearest.typed;
        return;
    }
    slide.background = background(*nearest.bg, fills, notices);
    if (!slide.background) slide.background = Fill::solid(Color::white);
}

}  // namespace Orvessa::PresentationLayout
