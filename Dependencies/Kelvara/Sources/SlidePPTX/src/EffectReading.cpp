/*
 * Reads the effects stated in a shape's properties and the effect reference of its style into one
 * optional ElementEffects. readEffects resolves the reference first, through readStyleReference,
 * then walks the direct effects in document order. What it cannot interpret stays in the result as
 * raw XML and is reported as a warning, so reading goes on past it.
 */
#include "EffectReading.hpp"

#include "AttributeValues.hpp"
#include "ColorReading.hpp"
#include "ReaderWarnings.hpp"

// Effects are read without being composed: the outer shadow is the one effect
// the model knows member by member; any other is kept by name with its XML.

namespace SlidePPTX {

using namespace SlideCore;

namespace {

const FeatureID effectsFeature("PNT-009");

OuterShadow outerShadow(const ReaderCore& reader, const Node& element, std::string_view part) {
    OuterShadow shadow;
    shadow.blurRadius = points(element->attr("blurRad"));
    shadow.distance = points(element->attr("dist"));
    shadow.direction = degrees(element->attr("dir"));
    shadow.scaleX = percentage(element->attr("sx"));
    shadow.scaleY = percentage(element->attr("sy"));
    shadow.skewX = degrees(element->attr("kx"));
    shadow.skewY = degrees(element->attr("ky"));
    if (const auto alignment = element->attr("algn")) shadow.alignment = CanonicalText(*alignment);
    shadow.rotateWithShape = optionalFlag(element->attr("rotWithShape"));
    shadow.color = readColor(reader, element, part);
    return shadow;
}

}  // namespace

std::optional<ElementEffects> readEffects(const ReaderCore& reader, const Node& shapeProperties, const Node& style,
                                          std::string_view part) {
    const std::optional<StyleReference> reference =
        readStyleReference(reader, style ? style->child("effectRef") : nullptr, part);
    const Node list = shapeProperties ? shapeProperties->child("effectLst") : nullptr;
    const Node graph = shapeProperties ? shapeProperties->child("effectDag") : nullptr;
    // The test is on presence, not content: an empty effectLst gets past it and yields an empty
    // vector, while nullopt means the shape states no effects of its own.
    if (!list && !graph) {
        if (!reference) return std::nullopt;
        return ElementEffects{std::nullopt, reference};
    }

    std::vector<VisualEffect> direct;
    if (list) {
        for (const auto& effect : list->children()) {
            // An outerShdw outside DrawingML fails the isA test and is kept as raw XML like an
            // unknown effect.
            if (effect->isA() && effect->name() == "outerShdw") {
                direct.push_back(VisualEffect::outerShadow(outerShadow(reader, effect, part)));
                continue;
            }
            direct.push_back(VisualEffect::unsupported(effect->name(), effect->xml()));
            warnUninterpreted(reader, part, effect->name(), "この効果の解釈・合成は未対応です", effectsFeature);
        }
    }
    // Appended after the list's effects, so when both elements are present both survive, the graph
    // as one whole entry.
    if (graph) {
        direct.push_back(VisualEffect::unsupported("effectDag", graph->xml()));
        warnUninterpreted(reader, part, "effectDag", "効果DAGは未対応です", effectsFeature);
    }
    return ElementEffects{std::move(direct), reference};
}

std::optional<StyleReference> readStyleReference(const ReaderCore& reader, const Node& reference,
                                                 std::string_view part) {
    // Lets callers pass the result of a child lookup unchecked.
    if (!reference) return std::nullopt;
    return StyleReference{integer(reference->attr("idx")), readColor(reader, reference, part)};
}

}  // namespace SlidePPTX
