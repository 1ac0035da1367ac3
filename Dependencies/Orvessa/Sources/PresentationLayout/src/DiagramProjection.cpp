/*
 * Draws a diagram from its stored shapes by composing one transform from the drawing's child
 * coordinates to the host's placement and appending each shape with it. Both refusals come before
 * the first append, so after a false result the caller can draw something else without duplicates.
 */
#include "DiagramProjection.hpp"

#include <cmath>

#include "ElementProjection.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PM::LayoutTransform;

// Requiring a positive width and height also keeps the divisions in the scale steps below away
// from zero.
bool isUsableFrame(const std::optional<SlideCore::Rect>& frame) {
    return frame && std::isfinite(frame->x) && std::isfinite(frame->y) && std::isfinite(frame->width) &&
           std::isfinite(frame->height) && frame->width > 0 && frame->height > 0;
}

// The stored element with its tree's identifiers placed under the host's.
SlideCore::Element hosted(SlideCore::Element element, const std::string& hostID) {
    // Every level gets the host's prefix once, not its parent's: under host "5", shape "7" becomes
    // "5/diagram/7" and its child "8" becomes "5/diagram/8".
    element.id = hostID + "/diagram/" + element.id.str();
    for (auto& child : element.children) child = hosted(std::move(child), hostID);
    return element;
}

}  // namespace

bool appendStoredDiagram(BuildContext& context, const SlideCore::Diagram& diagram, const SlideCore::Element& element,
                         const LayoutTransform& transform, PM::LayoutSize size, PM::LayoutTextReflection reflection) {
    const std::string id = element.id.str();
    if (!diagram.drawing || !diagram.drawing->path) {
        context.warn("layout.diagram", "SmartArtの保存済み描画がありません。データの文字を説明枠に残します。", id);
        return false;
    }
    if (diagram.elements.empty() || !isUsableFrame(diagram.drawingFrame) || !isUsableFrame(diagram.drawingChildFrame)) {
        context.warn("layout.diagram", "SmartArtの保存済み座標領域を解決できません。", id);
        return false;
    }
    const SlideCore::Rect& frame = *diagram.drawingFrame;
    const SlideCore::Rect& child = *diagram.drawingChildFrame;
    LayoutTransform drawing = LayoutTransform::translation(-child.x, -child.y);
    // Each step applies after those before it. With a child area of 200 by 100 at the origin, a
    // frame of 100 by 50 at (10, 20) and a size of 200 by 100, point (200, 100) goes to (100, 50),
    // (110, 70), then (220, 140), before the host's transform.
    for (const auto& step : {LayoutTransform::scale(frame.width / child.width, frame.height / child.height),
                             LayoutTransform::translation(frame.x, frame.y),
                             LayoutTransform::scale(size.width / frame.width, size.height / frame.height), transform}) {
        drawing = step.multiplied(drawing);
    }
    for (const auto& stored : diagram.elements) appendElement(context, hosted(stored, id), drawing, reflection);
    if (element.effects) {
        context.warn("layout.effects", "SmartArt全体の効果は未対応です。保存済み個別要素の効果を使用します。", id);
    }
    return true;
}

}  // namespace Orvessa::PresentationLayout
