/*
 * Fills in the frame, rotation and flips an element lacks from the xfrm elements along its chain.
 * The transforms are gathered in member order, nearest last, so the frame lets later ones
 * overwrite earlier ones, while rotation and flips scan from the back and stop at the first value.
 */
#include "InheritedPlacement.hpp"

#include <optional>
#include <vector>

#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout {

namespace {

std::optional<SlideCore::Rect> frameOf(const std::vector<const InheritanceXML*>& transforms) {
    const InheritanceXML* offset = nullptr;
    const InheritanceXML* extent = nullptr;
    for (const InheritanceXML* transform : transforms) {
        if (const InheritanceXML* found = transform->child("off")) offset = found;
        if (const InheritanceXML* found = transform->child("ext")) extent = found;
    }
    // An off without x or y, or an ext without cx or cy, gives no frame at all: a farther member's
    // complete one is not tried. 914400 EMU comes out as 72 points.
    if (!offset || !extent) return std::nullopt;
    const auto x = offset->number("x");
    const auto y = offset->number("y");
    const auto cx = extent->number("cx");
    const auto cy = extent->number("cy");
    if (!x || !y || !cx || !cy) return std::nullopt;
    return SlideCore::Rect{*x / emuPerPoint, *y / emuPerPoint, *cx / emuPerPoint, *cy / emuPerPoint};
}

}  // namespace

void inheritPlacement(SlideCore::Element& element, const InheritanceChain& chain) {
    std::vector<const InheritanceXML*> transforms;
    for (const InheritanceXML* member : chain.members) {
        if (const InheritanceXML* transform = member->transform()) transforms.push_back(transform);
    }
    if (!element.frame) element.frame = frameOf(transforms);
    const InheritanceXML* own = chain.own ? chain.own->transform() : nullptr;
    // A rotation of 0 may be unset or stated, so the element's own rot attribute tells them apart.
    if (!(own && own->attr("rot")) && element.rotation == 0) {
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            if (const auto rotation = (*transform)->number("rot")) {
                // The attribute counts 60000ths of a degree: 5400000 gives 90.
                element.rotation = *rotation / 60000;
                break;
            }
        }
    }
    for (const auto& [name, flag] :
         {std::pair{"flipH", &element.flipHorizontal}, std::pair{"flipV", &element.flipVertical}}) {
        if ((own && own->attr(name)) || *flag) continue;
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            // A nearer false also ends the scan, so it hides a farther true.
            if (const auto value = (*transform)->boolean(name)) {
                *flag = *value;
                break;
            }
        }
    }
}

}  // namespace Orvessa::PresentationLayout
