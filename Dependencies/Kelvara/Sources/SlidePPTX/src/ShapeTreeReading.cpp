#include <SlidePPTX/PPTXReader.hpp>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>

#include "AttributeValues.hpp"
#include "DrawingMLChildren.hpp"
#include "NodeLookup.hpp"
#include "ReaderWarnings.hpp"
#include "UnreadChildren.hpp"
#include "UnsignedDecimal.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

using Code = SlideWarning::Code;

// What a shape-tree child is, and where its non-visual properties are.
struct Kind {
    Element::Kind kind = Element::Kind::opaque;
    std::string_view container;  // empty when the child has none
};

struct KindRow {
    std::string_view tag;
    Element::Kind kind;
    std::string_view container;
};

constexpr std::array<KindRow, 5> presentationKinds = {{
    {"sp", Element::Kind::shape, "nvSpPr"},
    {"cxnSp", Element::Kind::connector, "nvCxnSpPr"},
    {"pic", Element::Kind::image, "nvPicPr"},
    {"graphicFrame", Element::Kind::opaque, "nvGraphicFramePr"},  // a table when it holds one
    {"grpSp", Element::Kind::group, "nvGrpSpPr"},
}};

// Shape properties the readers interpret; any other child is reported.
constexpr std::array<std::string_view, 11> readShapeProperties = {"xfrm",      "prstGeom",  "custGeom", "effectLst",
                                                                  "effectDag", "solidFill", "noFill",   "gradFill",
                                                                  "pattFill",  "blipFill",  "ln"};
// Element children the readers interpret, besides the non-visual container.
constexpr std::array<std::string_view, 12> readElementChildren = {
    "spPr", "grpSpPr", "txBody", "style", "blipFill", "xfrm", "graphic", "sp", "cxnSp", "pic", "graphicFrame", "grpSp"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Node graphicData(const MarkupNode& element) {
    const Node graphic = element.child("graphic");
    return graphic ? graphic->child("graphicData") : nullptr;
}

Kind classify(const MarkupNode& child) {
    if (!child.isP()) return {};
    for (const KindRow& row : presentationKinds) {
        if (child.name() != row.tag) continue;
        if (row.tag == "graphicFrame") {
            const Node data = graphicData(child);
            if (data && data->child("tbl")) return {Element::Kind::table, row.container};
        }
        return {row.kind, row.container};
    }
    return {};
}

bool isTreeProperties(const MarkupNode& child) {
    return child.isP() && (child.name() == "nvGrpSpPr" || child.name() == "grpSpPr");
}

}  // namespace

std::optional<Rect> PPTXReader::rect(const Node& node, std::string_view offset, std::string_view extent) {
    const Node off = childOf(node, offset);
    const Node ext = childOf(node, extent);
    if (!off || !ext) return std::nullopt;
    const std::optional<double> x = points(off->attr("x"));
    const std::optional<double> y = points(off->attr("y"));
    const std::optional<double> width = points(ext->attr("cx"));
    const std::optional<double> height = points(ext->attr("cy"));
    if (!x || !y || !width || !height) return std::nullopt;
    return Rect{*x, *y, *width, *height};
}

Node PPTXReader::drawingChild(const Node& node, std::string_view name) {
    return node ? drawingMLChild(*node, name) : nullptr;
}

std::vector<Element> PPTXReader::elements(const Node& tree, const Relationships& rels, std::string_view part,
                                          const std::optional<std::string>& slideID, std::set<std::string>& ids) const {
    std::vector<Element> result;
    if (!tree) return result;
    const std::optional<CanonicalText> slide = slideID ? std::optional<CanonicalText>(*slideID) : std::nullopt;
    const auto add = [&](Code code, std::string_view element, std::string_view message) {
        warn(*this, code, part, element, message);
    };

    for (const Node& child : tree->children()) {
        Platform::checkCancellation();
        if (isTreeProperties(*child)) continue;
        const Kind kind = classify(*child);

        // Identity: the cNvPr id as written, else a generated one.
        const Node container = kind.container.empty() ? nullptr : child->child(kind.container);
        const Node nonVisual = childOf(container, "cNvPr");
        const std::optional<std::string> written = nonVisual ? nonVisual->attr("id") : std::nullopt;
        std::string id;
        if (written) {
            if (!unsignedDecimal32(*written) || ids.contains(*written)) {
                throw SlideError::corruptedPackage("図形IDが不正または重複: " + std::string(part));
            }
            id = *written;
        } else {
            id = "opaque-" + std::to_string(result.size()) + "-" + std::to_string(ids.size());
            if (ids.contains(id)) throw SlideError::corruptedPackage("opaque IDの重複");
        }
        ids.insert(id);

        const Node properties = child->child(kind.kind == Element::Kind::group ? "grpSpPr" : "spPr");
        Node transform = childOf(properties, "xfrm");
        if (!transform) transform = child->child("xfrm");
        const Node presetGeometry = childOf(properties, "prstGeom");
        const std::optional<std::string> preset = presetGeometry ? presetGeometry->attr("prst") : std::nullopt;

        Element element;
        element.id = id;
        element.name = nonVisual ? nonVisual->attr("name").value_or("") : "";
        element.kind = kind.kind;
        element.frame = rect(transform, "off", "ext");
        if (preset) element.geometry = ShapeGeometry(CanonicalText(*preset));
        element.fill = fill(properties, part);
        element.stroke = stroke(childOf(properties, "ln"), part);
        element.customGeometry = customGeometry(childOf(properties, "custGeom"), part);
        element.effects = effects(properties, child->child("style"), part);

        // Looked up under p:nvSpPr whatever the kind, so only shapes can be text boxes.
        const Node shapeNonVisual = childOf(child->child("nvSpPr"), "cNvSpPr");
        element.isTextBox = trueOnlyFlag(shapeNonVisual ? shapeNonVisual->attr("txBox") : std::nullopt);
        if (transform) {
            element.rotation = degrees(transform->attr("rot")).value_or(0);
            element.flipHorizontal = trueOnlyFlag(transform->attr("flipH"));
            element.flipVertical = trueOnlyFlag(transform->attr("flipV"));
        }

        const Node nvPr = childOf(container, "nvPr");
        if (const Node placeholder = childOf(nvPr, "ph")) {
            element.placeholder =
                Placeholder{placeholder->attr("type").value_or("obj"), integer(placeholder->attr("idx"))};
            add(Code::uninterpretedFormatting, "ph", "プレースホルダーのmaster/layout継承値は計算しません");
        }
        if (const Node body = child->child("txBody")) element.text = text(body, rels, part);

        if (kind.kind == Element::Kind::image) {
            const Node blipFill = child->child("blipFill");
            const Node blip = childOf(blipFill, "blip");
            if (!blip) throw SlideError::corruptedPackage("画像参照がありません");
            const std::optional<std::string> embed = blip->rel("embed");
            const auto embedded = embed ? rels.find(*embed) : rels.end();
            const std::optional<std::string> link = blip->rel("link");
            const auto linked = link ? rels.find(*link) : rels.end();
            if (embedded != rels.end() && embedded->second.type == CanonicalText("image") && embedded->second.path) {
                const CanonicalText& path = *embedded->second.path;
                const auto extraType = extraTypes.find(path);
                const std::optional<std::string> contentType =
                    extraType != extraTypes.end() ? std::optional<std::string>(extraType->second) : package.type(path);
                element.image =
                    Image::atPath(path, contentType ? std::optional<CanonicalText>(*contentType) : std::nullopt,
                                  nonVisual ? nonVisual->attr("descr").value_or("") : "");
                if (const Node sourceRect = drawingChild(blipFill, "srcRect")) {
                    element.image->crop = imageCrop(sourceRect, part);
                }
            } else if (linked != rels.end() && linked->second.isExternal()) {
                add(Code::unsupportedContent, "blip", "外部画像の参照を保持し、取得しません");
            } else {
                throw SlideError::corruptedPackage("画像relationshipが不正です");
            }
        }
        if (kind.kind == Element::Kind::table) element.table = table(graphicData(*child)->child("tbl"), rels, part);
        if (kind.kind == Element::Kind::group) {
            element.children = elements(child, rels, part, slideID, ids);
            element.childFrame = rect(transform, "chOff", "chExt");
        }
        if (kind.kind == Element::Kind::opaque) {
            const Node frameData = graphicData(*child);
            element.chart = chart(frameData, rels, part);
            element.diagram = diagram(frameData, rels, part);
            element.setRawXML(child->xml());
            warnings->add(Code::unsupportedContent, part, child->name(), keptUnreadMessage, FeatureID("OBJ-011"), slide,
                          CanonicalText(id));
        }

        std::vector<Node> unreadProperties;
        if (properties) {
            for (const Node& property : properties->children()) {
                if (property->isA() && listed(readShapeProperties, property->name())) continue;
                unreadProperties.push_back(property);
                add(Code::uninterpretedFormatting, property->name(), keptUnreadMessage);
            }
        }
        if (const Node adjustments = childOf(presetGeometry, "avLst");
            adjustments && !adjustments->children().empty()) {
            add(Code::uninterpretedFormatting, "avLst", "図形の調整値を原本で保持します");
        }
        if (child->child("style")) {
            add(Code::uninterpretedFormatting, "style", "テーマ由来の図形書式参照を保持します。実効値は未解決です");
        }
        std::vector<Node> unreadChildren;
        for (const Node& member : child->children()) {
            if (member->name() == kind.container || listed(readElementChildren, member->name())) continue;
            unreadChildren.push_back(member);
            add(Code::unsupportedContent, member->name(), keptUnreadMessage);
        }
        element.media = media(nvPr, rels, part);

        // Everything left unread travels with the element for saving.
        std::vector<Node> leftovers = std::move(unreadChildren);
        leftovers.insert(leftovers.end(), unreadProperties.begin(), unreadProperties.end());
        if (nvPr) {
            for (const Node& member : nvPr->children()) {
                if (!(member->isP() && member->name() == "ph")) leftovers.push_back(member);
            }
        }
        if (!leftovers.empty()) {
            std::vector<NativeFeatureDescriptor> features;
            for (const Node& leftover : leftovers) features.push_back(nativeFeature(leftover, rels, part));
            element.nativeFeatures = std::move(features);
        }
        result.push_back(std::move(element));
    }
    return result;
}

}  // namespace SlidePPTX
