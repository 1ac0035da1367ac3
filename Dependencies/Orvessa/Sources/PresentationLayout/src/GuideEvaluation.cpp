/*
 * Fills a geometry's table of named values from formulas. The order of calls matters: adjust
 * values first, then overrides, then guides, so that guides are worked out from the overridden
 * values. Errors surface as GeometryProjectionError.
 */
#include "GuideEvaluation.hpp"

#include <algorithm>
#include <set>

#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

namespace Orvessa::PresentationLayout {

using SlideCore::GeometryGuide;

namespace {

void declare(DrawingGuideValues& values, const GeometryGuide& guide, bool mayRedefine) {
    values.spendOperation();
    if (guide.name.empty() || (!mayRedefine && values.contains(guide.name))) {
        throw GeometryProjectionError("図形guide名が空または重複しています。");
    }
    // The formula is evaluated before the name is entered, so a formula that throws leaves no
    // half-made entry behind.
    values.values[guide.name] = values.formula(guide.formula);
}

}  // namespace

void declareAdjustments(DrawingGuideValues& values, const std::vector<GeometryGuide>& adjustments) {
    for (const GeometryGuide& adjustment : adjustments) declare(values, adjustment, false);
}

void applyOverrides(DrawingGuideValues& values, const std::vector<GeometryGuide>& adjustments,
                    const std::vector<GeometryGuide>& overrides, const std::string& messageStart) {
    std::set<std::string, std::less<>> applied;
    for (const GeometryGuide& override : overrides) {
        // Looks in the declared adjustments and not in the table, so an override cannot replace
        // another value that happens to be there.
        const bool declared = std::any_of(adjustments.begin(), adjustments.end(), [&](const GeometryGuide& adjustment) {
            return adjustment.name == override.name;
        });
        // The name is recorded only once it is known to be declared; a failed insert then means a
        // repeat.
        if (!declared || !applied.insert(override.name).second) {
            throw GeometryProjectionError(messageStart + override.name.str() + " は未対応または重複しています。");
        }
        values.values[override.name] = values.formula(override.formula);
    }
}

void declareGuides(DrawingGuideValues& values, const std::vector<GeometryGuide>& guides, bool mayRedefine) {
    for (const GeometryGuide& guide : guides) declare(values, guide, mayRedefine);
}

}  // namespace Orvessa::PresentationLayout
