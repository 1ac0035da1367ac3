// Text overflow settings of shapes and table cells, and the placement and
// SVG form of pictures.
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout {

using PresentationModel::LayoutHorizontalTextOverflow;
using PresentationModel::LayoutTextOverflow;
using PresentationModel::LayoutVerticalTextOverflow;
using SlideCore::SlideError;

namespace {

// The namespace of the Office 2016 SVG picture extension.
constexpr std::string_view svgNamespace = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";

// Scans from the back, where the nearest member stands, and gives null when no node has the
// attribute.
const std::string* nearest(const std::vector<const InheritanceXML*>& nodes, std::string_view key) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (const std::string* value = (*node)->attr(key)) return value;
    }
    return nullptr;
}

}  // namespace

// Settles each direction by itself. A missing horizontal setting takes the caller's default, but
// an unknown one becomes overflow whatever that default is; a missing or unknown vertical one is
// overflow. Two bad values still give one notice.
LayoutTextOverflow InheritanceResolver::projectTextOverflow(const std::vector<const InheritanceXML*>& nodes,
                                                            const std::string& id,
                                                            LayoutHorizontalTextOverflow horizontalDefault) {
    const std::string notice = "文字のはみ出し設定が不正です。不明な方向はoverflowで表示します。";
    LayoutTextOverflow result{.horizontal = horizontalDefault, .vertical = LayoutVerticalTextOverflow::overflow};
    bool invalid = false;
    if (const std::string* horizontal = nearest(nodes, "horzOverflow")) {
        const auto known = Platform::fromString<LayoutHorizontalTextOverflow>(*horizontal);
        result.horizontal = known.value_or(LayoutHorizontalTextOverflow::overflow);
        invalid = !known;
    }
    if (const std::string* vertical = nearest(nodes, "vertOverflow")) {
        const auto known = Platform::fromString<LayoutVerticalTextOverflow>(*vertical);
        result.vertical = known.value_or(LayoutVerticalTextOverflow::overflow);
        invalid = invalid || !known;
    }
    if (invalid) warn("layout.textOverflow", notice, id);
    return result;
}

void InheritanceResolver::projectImagePlacement(const InheritanceXML* raw, const std::string& id,
                                                const std::optional<std::string>& part) {
    const InheritanceXML* picture = raw ? raw->child("blipFill") : nullptr;
    if (!picture) return;
    // A tile alone counts as adjusted, and the stretch rectangle is then not looked at.
    bool adjusted = picture->child("tile") != nullptr;
    const InheritanceXML* stretch = picture->child("stretch");
    if (const InheritanceXML* rectangle = stretch ? stretch->child("fillRect") : nullptr; !adjusted && rectangle) {
        for (const auto& [name, value] : rectangle->attributes) {
            // Zero insets leave the picture filling its frame: l="0" and t="0%" change nothing,
            // while l="5000" brings the notice.
            if (value != "0" && value != "0%") adjusted = true;
        }
    }
    if (adjusted) {
        warn("layout.imagePlacement", "画像のタイル配置・配置先矩形の調整は未対応です。枠への配置で近似します。", id);
    }
    // Relationship ids mean something only within a part, so without one the SVG form cannot be
    // looked up; the placement notice above is given all the same.
    if (!part) return;
    const InheritanceXML* blip = picture->child("blip");
    const InheritanceXML* extensions = blip ? blip->child("extLst") : nullptr;
    if (!extensions) return;
    std::vector<const InheritanceXML*> candidates;
    for (const InheritanceXML* extension : extensions->named("ext")) {
        for (const auto& child : extension->children) {
            if (child.name == "svgBlip" && child.namespaceURI == svgNamespace) candidates.push_back(&child);
        }
    }
    if (candidates.empty()) return;
    // Two svgBlip elements are refused, even when spread over several ext elements, as nothing
    // says which one to draw.
    if (candidates.size() > 1) throw SlideError::invalidRelationship(*part, "SVG画像参照が複数あります");
    if (const std::string* embed = candidates.front()->relationship("embed")) {
        for (const auto& relationship : parts.rels(*part)) {
            if (relationship.id != *embed || relationship.type != "image") continue;
            // An image relationship without a path is an external target: it is reported and no
            // SVG path is recorded.
            if (relationship.path) {
                svgImagePaths.insert_or_assign(id, *relationship.path);
            } else {
                warn("layout.svgImage", "外部SVGは取得せず、保存済み代替画像を使用します。", id);
            }
            // Both outcomes of a matching relationship leave here, so the error below is reached
            // only when the embed reference is missing or names no image relationship of this
            // part.
            return;
        }
    }
    throw SlideError::invalidRelationship(*part, "SVG画像の埋込参照が不正です");
}

}  // namespace Orvessa::PresentationLayout
