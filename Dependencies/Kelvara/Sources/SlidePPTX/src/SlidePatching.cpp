// Patching one read slide part in place: its own attributes, background,
// shape tree and notes. Only what the model changed is rewritten; a change
// that could only be written by dropping content the model does not hold is
// refused.
#include <SlidePPTX/PPTXWriter.hpp>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>
#include <SlidePPTX/PPTXXML.hpp>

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

// What the schema puts before a shape's properties and before its text.
const std::vector<std::string_view> beforeShapeProperties = {"nvSpPr", "nvPicPr", "nvCxnSpPr", "nvGrpSpPr", "blipFill"};
const std::vector<std::string_view> beforeTextBody = {"nvSpPr", "spPr", "style"};

bool isPresentationML(const MarkupNode& node) {
    return node.namespaceURI() == NS::p || node.namespaceURI() == NS::strictP;
}

bool isGroupHeader(const MarkupNode& node) {
    return isPresentationML(node) && (node.name() == "nvGrpSpPr" || node.name() == "grpSpPr");
}

void collectIDs(const std::vector<Element>& elements, std::set<CanonicalText>& ids) {
    for (const Element& element : elements) {
        ids.insert(element.id);
        collectIDs(element.children, ids);
    }
}

std::optional<TextListStyle> listStyleOf(const std::optional<TextBody>& body) {
    return body ? body->listStyle : std::nullopt;
}

std::optional<Image> withoutCrop(std::optional<Image> image) {
    if (image) image->crop.reset();
    return image;
}

MarkupNode::Pointer nonVisualProperties(const MarkupNode& node) {
    for (const MarkupNode::Pointer& child : node.children()) {
        if (isPresentationML(*child) && child->name().starts_with("nv")) return child;
    }
    return nullptr;
}

// The model-held fields only a read-only projection carries.
bool readOnlyProjectionChanged(const Element& element, const Element& original) {
    const auto crop = [](const Element& e) { return e.image ? e.image->crop : std::nullopt; };
    return element.customGeometry != original.customGeometry || element.effects != original.effects ||
           element.chart != original.chart || element.diagram != original.diagram || element.media != original.media ||
           element.nativeFeatures != original.nativeFeatures || crop(element) != crop(original);
}

}  // namespace

void PPTXWriter::patchSlide(const Slide& slide, const Slide& original, const std::string& path,
                            const Preservation* storage, const SlideClone* clone) {
    const MarkupNode::Pointer root = parse(path);
    const MarkupNode::Pointer rels = relationships(path);
    const bool strict = root->namespaceURI() == NS::strictP;
    const MarkupNode::Pointer slideData = root->child("cSld");
    const MarkupNode::Pointer tree = slideData ? slideData->child("spTree") : nullptr;
    if (!tree) throw SlideError::corruptedPackage("スライド構造が不正です");

    slideData->set("name", slide.name.empty() ? std::nullopt : std::optional(slide.name.str()));
    root->set("show", slide.isHidden ? std::optional<std::string>("0") : std::nullopt);
    if (slide.showMasterShapes != original.showMasterShapes || slide.colorMapOverride != original.colorMapOverride ||
        slide.usesMasterColorMapping != original.usesMasterColorMapping ||
        slide.backgroundReference != original.backgroundReference ||
        slide.themeOverridePath != original.themeOverridePath) {
        throw SlideError::unsafeEdit("読取専用の継承書式を変更できません");
    }
    if (slide.transition != original.transition || slide.timing != original.timing ||
        slide.comments != original.comments || slide.nativeFeatures != original.nativeFeatures) {
        throw SlideError::unsafeEdit("読取専用の遷移・時間構造・コメント・追加内容を変更できません");
    }
    if (slide.layoutPath != original.layoutPath)
        throw SlideError::unsafeEdit("既存スライドのレイアウト変更は未対応です");

    if (slide.background != original.background) {
        if (!writableFill(slide.background) || !writableFill(original.background)) {
            throw SlideError::unsafeEdit("追加の背景塗りを変更できません");
        }
        MarkupNode::Pointer background;
        if (slide.background) {
            background = MarkupNode::fragment(
                "<p:bg><p:bgPr>" + PPTXXML::fill(slide.background) + "<a:effectLst/></p:bgPr></p:bg>", strict);
        }
        slideData->replace("bg", background, true);
        if (!original.background && slideData->child("bg")) {
            warning(path, "bg", "背景の継承参照を新しい塗りへ置換しました");
        }
    }

    std::set<CanonicalText> before;
    std::set<CanonicalText> after;
    collectIDs(original.elements, before);
    collectIDs(slide.elements, after);
    std::set<CanonicalText> removed;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(removed, removed.end()));
    if (!removed.empty()) {
        if (clone) {
            PPTXInventory::validateDeletion(clone->graph, path, removed);
        } else if (!storage) {
            throw SlideError::unsafeEdit("削除参照の原本がありません");
        } else {
            PPTXInventory::validateDeletion(inventory(*storage), path, removed);
        }
    }

    std::set<std::string> ids = {"1"};
    for (const MarkupNode::Pointer& identity : tree->descendants("cNvPr")) {
        if (const std::optional<std::string> id = identity->attr("id")) ids.insert(*id);
    }
    patchElements(slide.elements, original.elements, *tree, path, *rels, strict, ids);

    if (slide.notes != original.notes) {
        const bool omitted = clone ? clone->notesOmitted : storage && storage->notesOmitted();
        if (omitted) throw SlideError::unsafeEdit("ノート省略で読んだ文書のノートを編集できません");
        std::optional<std::string> notesPath;
        if (clone && clone->notesPath) {
            notesPath = clone->notesPath->str();
        } else if (storage) {
            if (const auto found = storage->notesPaths().find(slide.id); found != storage->notesPaths().end()) {
                notesPath = found->second.str();
            }
        }
        if (notesPath) {
            const MarkupNode::Pointer notes = parse(*notesPath);
            const MarkupNode::Pointer notesRels = relationships(*notesPath);
            std::vector<MarkupNode::Pointer> bodies;
            const MarkupNode::Pointer notesData = notes->child("cSld");
            const MarkupNode::Pointer shapes = notesData ? notesData->child("spTree") : nullptr;
            for (const MarkupNode::Pointer& shape : shapes ? shapes->named("sp") : std::vector<MarkupNode::Pointer>{}) {
                const MarkupNode::Pointer nonVisual = shape->child("nvSpPr");
                const MarkupNode::Pointer properties = nonVisual ? nonVisual->child("nvPr") : nullptr;
                const MarkupNode::Pointer ph = properties ? properties->child("ph") : nullptr;
                if (ph && ph->attr("type") == std::optional<std::string>("body")) bodies.push_back(shape);
            }
            if (bodies.size() != 1) throw SlideError::unsafeEdit("複数のノート領域は編集できません");
            const std::string text = PPTXXML::text(slide.notes.value_or(TextBody{}), true,
                                                   [&](const Link& link) { return linkID(link, *notesRels, strict); });
            placeChild(*bodies.front(), "txBody", MarkupNode::fragment(text, strict), beforeTextBody);
            put(*notesPath, notes->xml());
            put(OPCPackage::relationshipPart(*notesPath), notesRels->xml());
            warnings_.add(SlideWarning::Code::rewrittenContent, CanonicalText(*notesPath), CanonicalText("txBody"),
                          CanonicalText("ノート文字領域を再構成しました"), std::nullopt, slide.id, std::nullopt);
        } else if (slide.notes) {
            if (strict) throw SlideError::unsafeEdit("Strict文書へのノート追加は未対応です");
            const std::string notes = newNotes(*slide.notes, path);
            addRelationship(*rels, "notesSlide", "/" + notes, false, false);
        }
    }

    put(path, root->xml());
    put(OPCPackage::relationshipPart(path), rels->xml());
}

void PPTXWriter::patchElements(const std::vector<Element>& elements, const std::vector<Element>& original,
                               MarkupNode& parent, const std::string& path, MarkupNode& rels, bool strict,
                               std::set<std::string>& ids) {
    std::vector<MarkupNode::Pointer> header;
    std::vector<MarkupNode::Pointer> nodes;
    for (const MarkupNode::Pointer& child : parent.children()) {
        (isGroupHeader(*child) ? header : nodes).push_back(child);
    }
    if (nodes.size() != original.size()) throw SlideError::unsafeEdit("図形と原本ノードの対応が不明です");
    std::map<CanonicalText, std::pair<const Element*, MarkupNode::Pointer>> pairs;
    for (std::size_t index = 0; index < nodes.size(); ++index)
        pairs[original[index].id] = {&original[index], nodes[index]};

    std::vector<MarkupNode::Content> content(header.begin(), header.end());
    for (const Element& element : elements) {
        Platform::checkCancellation();
        if (const auto pair = pairs.find(element.id); pair != pairs.end()) {
            const auto& [compared, node] = pair->second;
            if (element != *compared) patchElement(element, *compared, *node, path, rels, strict, ids);
            content.emplace_back(node);
        } else {
            const std::string id = nextID(ids);
            content.emplace_back(elementXML(element, id, rels, strict, ids));
        }
    }
    parent.content = std::move(content);
}

void PPTXWriter::patchElement(const Element& element, const Element& original, MarkupNode& node,
                              const std::string& path, MarkupNode& rels, bool strict, std::set<std::string>& ids) {
    if (element.kind != original.kind || element.rawXML != original.rawXML ||
        element.placeholder != original.placeholder || element.isTextBox != original.isTextBox) {
        throw SlideError::unsafeEdit("図形種類・未解釈XML・プレースホルダーの変更は未対応です");
    }
    if (readOnlyProjectionChanged(element, original)) throw SlideError::unsafeEdit("読取専用の投影を変更できません");
    if (element.kind == Element::Kind::opaque) throw SlideError::unsafeEdit("未解釈要素は編集できません");
    const bool isTable = element.kind == Element::Kind::table;
    // A graphic frame has no shape properties to take a fill or an outline.
    if (isTable && (element.fill != original.fill || element.stroke != original.stroke)) {
        throw SlideError::unsafeEdit("表の図形塗り・線は変更できません");
    }

    if (element.name != original.name) {
        const MarkupNode::Pointer nonVisual = nonVisualProperties(node);
        if (const MarkupNode::Pointer identity = nonVisual ? nonVisual->child("cNvPr") : nullptr) {
            identity->set("name", element.name.str());
        }
    }

    const std::string containerName = element.kind == Element::Kind::group ? "grpSpPr" : "spPr";
    MarkupNode::Pointer container = node.child(containerName);
    if (!container && !isTable) {
        container = MarkupNode::fragment("<p:" + containerName + "/>", strict);
        placeChild(node, containerName, container, beforeShapeProperties);
    }

    if (element.frame != original.frame || element.rotation != original.rotation ||
        element.flipHorizontal != original.flipHorizontal || element.flipVertical != original.flipVertical ||
        element.childFrame != original.childFrame) {
        MarkupNode& target = isTable ? node : *container;
        if (element.frame) {
            placeChild(target, "xfrm", MarkupNode::fragment(PPTXXML::transform(element, isTable), strict),
                       isTable ? std::vector<std::string_view>{"nvGraphicFramePr"} : std::vector<std::string_view>{});
        } else {
            target.replace("xfrm", nullptr);
        }
    }

    const bool geometryChanged = element.geometry != original.geometry;
    if (geometryChanged) {
        if (original.customGeometry) throw SlideError::unsafeEdit("自由曲線をプリセットへ置換できません");
        if (element.geometry && !PPTXXML::validPresets().contains(element.geometry->preset.str())) {
            throw SlideError::invalidModel("未知の図形プリセット: " + element.geometry->preset.str());
        }
        if (element.kind != Element::Kind::shape && element.kind != Element::Kind::connector) {
            throw SlideError::unsafeEdit("この要素のgeometry変更は未対応です");
        }
        container->remove({"prstGeom", "custGeom"});
        if (element.geometry) {
            container->content.emplace_back(MarkupNode::fragment(
                "<a:prstGeom prst=\"" + escapeXML(element.geometry->preset.str()) + "\"><a:avLst/></a:prstGeom>",
                strict));
        }
        warning(path, "geometry", "図形の調整値を新しいプリセットへ置換しました");
    }
    const bool fillChanged = element.fill != original.fill;
    if (fillChanged) {
        if (!writableFill(element.fill) || !writableFill(original.fill)) {
            throw SlideError::unsafeEdit("追加の塗りを変更できません");
        }
        container->remove(fillElements);
        if (element.fill) container->content.emplace_back(MarkupNode::fragment(PPTXXML::fill(element.fill), strict));
        warning(path, "fill", "塗りを指定値へ置換しました");
    }
    const bool strokeChanged = element.stroke != original.stroke;
    if (strokeChanged) {
        container->replace("ln", MarkupNode::fragment(PPTXXML::line(element.stroke, "ln"), strict));
        warning(path, "ln", "線書式を指定値へ置換しました");
    }
    if (geometryChanged || fillChanged || strokeChanged) sortChildren(*container, shapePropertiesOrder);

    if (element.text != original.text) {
        if (listStyleOf(element.text) != listStyleOf(original.text)) {
            throw SlideError::unsafeEdit("リスト既定書式の編集は未対応です");
        }
        const MarkupNode::Pointer existing = node.child("txBody");
        if (!element.text) {
            node.replace("txBody", nullptr);
        } else {
            TextBody body = *element.text;
            body.listStyle.reset();
            const MarkupNode::Pointer built = MarkupNode::fragment(
                PPTXXML::text(body, true, [&](const Link& link) { return linkID(link, rels, strict); }), strict);
            const bool sameFrame = original.text && element.text->insets == original.text->insets &&
                                   element.text->verticalAlignment == original.text->verticalAlignment &&
                                   element.text->wrap == original.text->wrap;
            if (!existing) {
                placeChild(node, "txBody", built, beforeTextBody);
            } else if (sameFrame) {
                // Only the paragraphs change: the body's own settings stay.
                existing->remove({"p"});
                for (const MarkupNode::Pointer& paragraph : built->named("p"))
                    existing->content.emplace_back(paragraph);
            } else {
                if (const MarkupNode::Pointer listStyle = existing->child("lstStyle")) {
                    placeChild(*built, "lstStyle", listStyle, {"bodyPr"});
                }
                node.replace("txBody", built);
            }
        }
        warning(path, "txBody", "文字段落を再構成しました。未対応の文字領域内情報は引き継ぎません",
                FeatureID("TXT-002"), std::nullopt, element.id.str());
    }

    if (withoutCrop(element.image) != withoutCrop(original.image)) {
        const MarkupNode::Pointer pictureFill = node.child("blipFill");
        const MarkupNode::Pointer blip = pictureFill ? pictureFill->child("blip") : nullptr;
        if (!element.image || !blip) throw SlideError::unsafeEdit("画像の削除または外部参照編集は未対応です");
        blip->setRel("embed", imageID(*element.image, rels, strict), strict);
        const MarkupNode::Pointer nonVisual = nonVisualProperties(node);
        if (const MarkupNode::Pointer identity = nonVisual ? nonVisual->child("cNvPr") : nullptr) {
            identity->set("descr", element.image->alternativeText.str());
        }
    }

    if (element.table != original.table) {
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
        if (!original.table || !table || !patchTable(*element.table, *original.table, *table, path, rels, strict)) {
            const std::string built =
                PPTXXML::table(*element.table, [&](const Link& link) { return linkID(link, rels, strict); });
            data->replace("tbl", MarkupNode::fragment(built, strict));
            warning(path, "tbl", "表を再構成しました。未対応のセル書式は引き継ぎません", FeatureID("TBL-001"),
                    std::nullopt, element.id.str());
        }
    }

    if (element.children != original.children) {
        if (element.kind != Element::Kind::group) {
            throw SlideError::invalidModel("グループ以外にchildrenを指定できません");
        }
        patchElements(element.children, original.children, node, path, rels, strict, ids);
    }
}

}  // namespace SlidePPTX
