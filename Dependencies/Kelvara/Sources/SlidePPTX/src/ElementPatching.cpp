/*
 * Brings the stored nodes of a shape tree in line with an edited model by comparing each element
 * with the one its node was read as. patchElements pairs nodes and original elements by position,
 * looks edited elements up by id, leaves equal ones untouched, sends changed ones to patchElement
 * and has elementXML build the rest. patchElement refuses unsupported changes first, then patches
 * only the aspects that differ and recurses into patchElements for a group's members. The
 * relationships node and the set of used shape ids are shared through the whole recursion.
 */
#include "ElementPatching.hpp"

#include <map>
#include <optional>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "ElementCreation.hpp"
#include "RelationshipWriting.hpp"
#include "TablePatching.hpp"
#include "TreeEditing.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The sequence of shape properties; a geometry, fill or line change puts the
// children back into it.
const std::vector<std::string_view> shapePropertiesOrder = {
    "xfrm",    "prstGeom", "custGeom",  "noFill",    "solidFill", "gradFill", "blipFill", "pattFill",
    "grpFill", "ln",       "effectLst", "effectDag", "scene3d",   "sp3d",     "extLst",
};

// What the schema puts before a shape's properties.
const std::vector<std::string_view> beforeShapeProperties = {"nvSpPr", "nvPicPr", "nvCxnSpPr", "nvGrpSpPr", "blipFill"};

bool isPresentationML(const MarkupNode& node) {
    return node.namespaceURI() == NS::p || node.namespaceURI() == NS::strictP;
}

// These two children describe the group itself and are not members, so patchElements leaves them
// out of the pairing.
bool isGroupHeader(const MarkupNode& node) {
    return isPresentationML(node) && (node.name() == "nvGrpSpPr" || node.name() == "grpSpPr");
}

// A missing body counts as having no list style. Deleting a body that has one is therefore refused
// by patchText, while deleting one without passes.
std::optional<TextListStyle> listStyleOf(const std::optional<TextBody>& body) {
    return body ? body->listStyle : std::nullopt;
}

// Takes a copy, so the caller's image keeps its crop. A crop change has been refused before this
// is used, and leaving the crop out limits the comparison to what patchPicture can write.
std::optional<Image> withoutCrop(std::optional<Image> image) {
    if (image) image->crop.reset();
    return image;
}

// The cNvPr of the member's non-visual properties, which holds its name and description.
MarkupNode::Pointer identityOf(const MarkupNode& node) {
    // The prefix covers nvSpPr, nvPicPr, nvCxnSpPr, nvGrpSpPr and nvGraphicFramePr alike. The
    // search ends at the first match, so null also comes back when that child has no cNvPr.
    for (const MarkupNode::Pointer& child : node.children()) {
        if (isPresentationML(*child) && child->name().starts_with("nv")) return child->child("cNvPr");
    }
    return nullptr;
}

// The model-held fields only a read-only projection carries.
bool readOnlyProjectionChanged(const Element& element, const Element& original) {
    // An absent image and an image without a crop compare equal here, which leaves adding or
    // removing an uncropped picture for patchPicture to judge.
    const auto crop = [](const Element& e) { return e.image ? e.image->crop : std::nullopt; };
    return element.customGeometry != original.customGeometry || element.effects != original.effects ||
           element.chart != original.chart || element.diagram != original.diagram || element.media != original.media ||
           element.nativeFeatures != original.nativeFeatures || crop(element) != crop(original);
}

void refuseUnpatchable(const Element& element, const Element& original) {
    if (element.kind != original.kind || element.rawXML != original.rawXML ||
        element.placeholder != original.placeholder || element.isTextBox != original.isTextBox) {
        throw SlideError::unsafeEdit("図形種類・未解釈XML・プレースホルダーの変更は未対応です");
    }
    if (readOnlyProjectionChanged(element, original)) throw SlideError::unsafeEdit("読取専用の投影を変更できません");
    // patchElements does not send an unchanged opaque element here, so one can still be kept or
    // moved among its siblings.
    if (element.kind == Element::Kind::opaque) throw SlideError::unsafeEdit("未解釈要素は編集できません");
    // A graphic frame has no shape properties to take a fill or an outline.
    if (element.kind == Element::Kind::table && (element.fill != original.fill || element.stroke != original.stroke)) {
        throw SlideError::unsafeEdit("表の図形塗り・線は変更できません");
    }
}

void patchFrame(const Element& element, const Element& original, MarkupNode& target, bool isTable, bool strict) {
    // These values share one xfrm element, so a change to any of them rewrites it whole, and the
    // stored one is kept only when all are equal.
    if (element.frame == original.frame && element.rotation == original.rotation &&
        element.flipHorizontal == original.flipHorizontal && element.flipVertical == original.flipVertical &&
        element.childFrame == original.childFrame) {
        return;
    }
    if (element.frame) {
        // A table's xfrm is a direct child of the graphic frame and follows nvGraphicFramePr.
        // Elsewhere it is the first of the shape properties, so no predecessor is named.
        placeChild(target, "xfrm", MarkupNode::fragment(PPTXXML::transform(element, isTable), strict),
                   isTable ? std::vector<std::string_view>{"nvGraphicFramePr"} : std::vector<std::string_view>{});
    } else {
        target.replace("xfrm", nullptr);
    }
}

// Geometry, fill and line, each replaced whole; returns whether any changed.
// A table has no shape properties: its changes are refused before `container` is used.
bool patchShapeStyle(WriterCore& writer, const Element& element, const Element& original,
                     const MarkupNode::Pointer& container, const std::string& path, bool strict) {
    const bool geometryChanged = element.geometry != original.geometry;
    if (geometryChanged) {
        // A preset name cannot express a custom path, so the switch would lose the drawn outline.
        if (original.customGeometry) throw SlideError::unsafeEdit("自由曲線をプリセットへ置換できません");
        if (element.geometry && !PPTXXML::validPresets().contains(element.geometry->preset.str())) {
            throw SlideError::invalidModel("未知の図形プリセット: " + element.geometry->preset.str());
        }
        if (element.kind != Element::Kind::shape && element.kind != Element::Kind::connector) {
            throw SlideError::unsafeEdit("この要素のgeometry変更は未対応です");
        }
        // Both forms go, so that at most one geometry is left. The new geometry, like a new fill
        // below, is appended at the end; returning true makes patchElement sort the children into
        // schema order.
        container->remove({"prstGeom", "custGeom"});
        if (element.geometry) {
            // The empty avLst states no adjustments, so the new preset starts from its default
            // proportions.
            container->content.emplace_back(MarkupNode::fragment(
                "<a:prstGeom prst=\"" + escapeXML(element.geometry->preset.str()) + "\"><a:avLst/></a:prstGeom>",
                strict));
        }
        writer.warning(path, "geometry", "図形の調整値を新しいプリセットへ置換しました");
    }
    const bool fillChanged = element.fill != original.fill;
    if (fillChanged) {
        // The old fill is tested too: a stored fill that the writer cannot reproduce must not be
        // lost to a plain replacement.
        if (!writableFill(element.fill) || !writableFill(original.fill)) {
            throw SlideError::unsafeEdit("追加の塗りを変更できません");
        }
        container->remove(fillElements);
        // With no fill in the model nothing is put back, unlike a new element, for which
        // elementXML writes an explicit no-fill.
        if (element.fill) container->content.emplace_back(MarkupNode::fragment(PPTXXML::fill(element.fill), strict));
        writer.warning(path, "fill", "塗りを指定値へ置換しました");
    }
    const bool strokeChanged = element.stroke != original.stroke;
    if (strokeChanged) {
        container->replace("ln", MarkupNode::fragment(PPTXXML::line(element.stroke, "ln"), strict));
        writer.warning(path, "ln", "線書式を指定値へ置換しました");
    }
    return geometryChanged || fillChanged || strokeChanged;
}

void patchText(WriterCore& writer, const Element& element, const Element& original, MarkupNode& node,
               const std::string& path, MarkupNode& rels, bool strict) {
    if (listStyleOf(element.text) != listStyleOf(original.text)) {
        throw SlideError::unsafeEdit("リスト既定書式の編集は未対応です");
    }
    const MarkupNode::Pointer existing = node.child("txBody");
    if (!element.text) {
        node.replace("txBody", nullptr);
    } else {
        // The list style is taken out of the copy because the stored lstStyle markup is kept
        // instead; the check above has shown that both models agree on it.
        TextBody body = *element.text;
        body.listStyle.reset();
        const MarkupNode::Pointer built = MarkupNode::fragment(
            PPTXXML::text(body, true, [&](const Link& link) { return linkID(writer, link, rels, strict); }), strict);
        // Changing only the words of a run keeps this true and the stored bodyPr in place.
        // Changing an inset, the vertical alignment or the wrapping makes it false, and the body
        // is built anew.
        const bool sameFrame = original.text && element.text->insets == original.text->insets &&
                               element.text->verticalAlignment == original.text->verticalAlignment &&
                               element.text->wrap == original.text->wrap;
        if (!existing) {
            placeChild(node, "txBody", built, beforeTextBody);
        } else if (sameFrame) {
            // Only the paragraphs change: the body's own settings stay.
            existing->remove({"p"});
            for (const MarkupNode::Pointer& paragraph : built->named("p")) existing->content.emplace_back(paragraph);
        } else {
            // Replacing the whole body would drop the stored list style, so its node is carried
            // over before the swap.
            if (const MarkupNode::Pointer listStyle = existing->child("lstStyle")) {
                placeChild(*built, "lstStyle", listStyle, {"bodyPr"});
            }
            node.replace("txBody", built);
        }
    }
    writer.warning(path, "txBody", "文字段落を再構成しました。未対応の文字領域内情報は引き継ぎません",
                   FeatureID("TXT-002"), std::nullopt, element.id.str());
}

void patchPicture(WriterCore& writer, const Element& element, MarkupNode& node, MarkupNode& rels, bool strict) {
    const MarkupNode::Pointer pictureFill = node.child("blipFill");
    const MarkupNode::Pointer blip = pictureFill ? pictureFill->child("blip") : nullptr;
    if (!element.image || !blip) throw SlideError::unsafeEdit("画像の削除または外部参照編集は未対応です");
    // Only the blip's reference moves to the new media. The rest of blipFill, such as a stored
    // crop or stretch, is left as it is.
    blip->setRel("embed", imageID(writer, *element.image, rels, strict), strict);
    if (const MarkupNode::Pointer identity = identityOf(node)) {
        identity->set("descr", element.image->alternativeText.str());
    }
}

// Patches the table in place while its grid keeps its shape, else rebuilds it.
void patchTableFrame(WriterCore& writer, const Element& element, const Element& original, MarkupNode& node,
                     const std::string& path, MarkupNode& rels, bool strict) {
    const MarkupNode::Pointer graphic = node.child("graphic");
    const MarkupNode::Pointer data = graphic ? graphic->child("graphicData") : nullptr;
    if (!element.table || !data) throw SlideError::unsafeEdit("表構造がありません");
    for (const auto& row : element.table->rows) {
        for (const TableCell& cell : row) {
            if (cell.rowSpan != 1 || cell.columnSpan != 1 || cell.isMergeContinuation) {
                throw SlideError::unsafeEdit("結合表の編集保存は未対応です");
            }
        }
    }
    const MarkupNode::Pointer table = data->child("tbl");
    // A false result from patchTable asks for the rebuild. The two presence tests must come first,
    // since the call dereferences both values.
    if (!original.table || !table || !patchTable(writer, *element.table, *original.table, *table, path, rels, strict)) {
        const std::string built =
            PPTXXML::table(*element.table, [&](const Link& link) { return linkID(writer, link, rels, strict); });
        data->replace("tbl", MarkupNode::fragment(built, strict));
        writer.warning(path, "tbl", "表を再構成しました。未対応のセル書式は引き継ぎません", FeatureID("TBL-001"),
                       std::nullopt, element.id.str());
    }
}

}  // namespace

void patchElements(WriterCore& writer, const std::vector<Element>& elements, const std::vector<Element>& original,
                   MarkupNode& parent, const std::string& path, MarkupNode& rels, bool strict,
                   std::set<std::string>& ids) {
    std::vector<MarkupNode::Pointer> header;
    std::vector<MarkupNode::Pointer> nodes;
    for (const MarkupNode::Pointer& child : parent.children()) {
        (isGroupHeader(*child) ? header : nodes).push_back(child);
    }
    // Each child outside the header counts as one member, opaque ones included. With unequal
    // counts, pairing by position would put edits on the wrong nodes.
    if (nodes.size() != original.size()) throw SlideError::unsafeEdit("図形と原本ノードの対応が不明です");
    std::map<CanonicalText, std::pair<const Element*, MarkupNode::Pointer>> pairs;
    for (std::size_t index = 0; index < nodes.size(); ++index)
        pairs[original[index].id] = {&original[index], nodes[index]};

    // The group's own properties go back ahead of the members, whatever the edited order is.
    std::vector<MarkupNode::Content> content(header.begin(), header.end());
    for (const Element& element : elements) {
        Platform::checkCancellation();
        // The edited list decides the result: with originals A, B, C and an edited list C, N, A,
        // the parent ends up with the node of C, a new node for N and the node of A. B is dropped
        // because its id is no longer listed.
        if (const auto pair = pairs.find(element.id); pair != pairs.end()) {
            const auto& [compared, node] = pair->second;
            if (element != *compared) patchElement(writer, element, *compared, *node, path, rels, strict, ids);
            content.emplace_back(node);
        } else {
            // Reserved before elementXML runs, because that call takes the ids of group members
            // from the same set.
            const std::string id = nextID(ids);
            content.emplace_back(elementXML(writer, element, id, rels, strict, ids));
        }
    }
    parent.content = std::move(content);
}

void patchElement(WriterCore& writer, const Element& element, const Element& original, MarkupNode& node,
                  const std::string& path, MarkupNode& rels, bool strict, std::set<std::string>& ids) {
    // Runs before the node is touched; the helpers below add refusals of their own.
    refuseUnpatchable(element, original);
    const bool isTable = element.kind == Element::Kind::table;
    if (element.name != original.name) {
        if (const MarkupNode::Pointer identity = identityOf(node)) identity->set("name", element.name.str());
    }

    const std::string containerName = element.kind == Element::Kind::group ? "grpSpPr" : "spPr";
    MarkupNode::Pointer container = node.child(containerName);
    // A shape stored without its properties element gets an empty one, so that the patches below
    // have a place to write. A table keeps a null container, since its frame sits on the node
    // itself.
    if (!container && !isTable) {
        container = MarkupNode::fragment("<p:" + containerName + "/>", strict);
        placeChild(node, containerName, container, beforeShapeProperties);
    }
    patchFrame(element, original, isTable ? node : *container, isTable, strict);
    // A new solidFill, for example, was appended after an existing ln; sorting moves it back in
    // front.
    if (patchShapeStyle(writer, element, original, container, path, strict)) {
        sortChildren(*container, shapePropertiesOrder);
    }
    if (element.text != original.text) patchText(writer, element, original, node, path, rels, strict);
    if (withoutCrop(element.image) != withoutCrop(original.image)) patchPicture(writer, element, node, rels, strict);
    if (element.table != original.table) patchTableFrame(writer, element, original, node, path, rels, strict);

    if (element.children != original.children) {
        if (element.kind != Element::Kind::group) {
            throw SlideError::invalidModel("グループ以外にchildrenを指定できません");
        }
        // The group's node is the parent here, so the grpSpPr patched above is taken as header and
        // kept.
        patchElements(writer, element.children, original.children, node, path, rels, strict, ids);
    }
}

}  // namespace SlidePPTX
