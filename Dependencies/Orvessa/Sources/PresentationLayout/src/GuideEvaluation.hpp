#pragma once
// The order in which a geometry's named values are filled: adjust values,
// then the element's overrides of them, then guides. Each declaration spends
// one operation besides its formula's own cost.
#include <string>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>

namespace Orvessa::PresentationLayout {

/// Stores each adjust value; an empty name or one already in the table fails.
void declareAdjustments(DrawingGuideValues& values, const std::vector<SlideCore::GeometryGuide>& adjustments);

/// Replaces declared adjust values with the overrides' formulas. An override
/// of a name no adjustment declares, or a repeated one, fails with
/// `messageStart` + name + " は未対応または重複しています。".
void applyOverrides(DrawingGuideValues& values, const std::vector<SlideCore::GeometryGuide>& adjustments,
                    const std::vector<SlideCore::GeometryGuide>& overrides, const std::string& messageStart);

/// Stores each guide. An empty name fails; so does a name already in the
/// table unless `mayRedefine`, in which case the later value wins.
void declareGuides(DrawingGuideValues& values, const std::vector<SlideCore::GeometryGuide>& guides, bool mayRedefine);

}  // namespace Orvessa::PresentationLayout
