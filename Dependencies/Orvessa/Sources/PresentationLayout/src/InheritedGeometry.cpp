/*
 * Settles an element's geometry in three passes over its chain, nearest member first. The first
 * finds the nearest preset name, the second fills in missing geometry, and the third returns the
 * adjustments that belong to the result. The third pass compares against element.geometry, so it
 * has to run after the assignment above it.
 */
#include "InheritedGeometry.hpp"

#include <string>

namespace Orvessa::PresentationLayout {

namespace {

const InheritanceXML* presetOf(const InheritanceXML* member) {
    return childPath(member, {"spPr", "prstGeom"});
}

std::vector<SlideCore::GeometryGuide> adjustmentsOf(const InheritanceXML& preset) {
    std::vector<SlideCore::GeometryGuide> guides;
    if (const InheritanceXML* list = preset.child("avLst")) {
        for (const InheritanceXML* guide : list->named("gd")) {
            const std::string* guideName = guide->attr("name");
            const std::string* formula = guide->attr("fmla");
            // A missing name or formula becomes an empty string, so the guide keeps its place in
            // the list.
            guides.push_back({guideName ? *guideName : "", formula ? *formula : ""});
        }
    }
    return guides;
}

}  // namespace

std::optional<std::vector<SlideCore::GeometryGuide>> inheritGeometry(SlideCore::Element& element,
                                                                     const InheritanceChain& chain) {
    std::optional<std::string> nearestPreset;
    for (const InheritanceXML* member : chain.nearestFirst()) {
        const InheritanceXML* preset = presetOf(member);
        if (const std::string* name = preset ? preset->attr("prst") : nullptr) {
            nearestPreset = *name;
            break;
        }
    }

    if (!element.geometry && !element.customGeometry) {
        for (const InheritanceXML* member : chain.nearestFirst()) {
            const InheritanceXML* preset = presetOf(member);
            if (!preset && !childPath(member, {"spPr", "custGeom"})) continue;
            if (const std::string* name = preset ? preset->attr("prst") : nullptr) nearestPreset = *name;
            const SlideCore::Element* source = chain.modelOf(member);
            // A custom shape is copied from the member's typed element, not parsed from XML here;
            // without a typed element it stays empty.
            if (member != chain.own && !(preset && preset->attr("prst"))) {
                element.customGeometry = source ? source->customGeometry : std::nullopt;
            }
            break;
        }
    }
    if (!element.geometry && nearestPreset) element.geometry = SlideCore::ShapeGeometry(*nearestPreset);

    for (const InheritanceXML* member : chain.nearestFirst()) {
        const InheritanceXML* preset = presetOf(member);
        if (!preset) continue;
        const std::string* name = preset->attr("prst");
        const bool same = element.geometry ? (name && element.geometry->preset.str() == *name) : !name;
        // The nearest prstGeom alone decides. If it says rect while the element is a roundRect,
        // the search ends, even if a farther member holds adjustments for roundRect.
        if (!same) return std::nullopt;
        return adjustmentsOf(*preset);
    }
    return std::nullopt;
}

}  // namespace Orvessa::PresentationLayout
