#include "DiagramReading.hpp"
#include "ShapeTreeReading.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ShapeIdentifiers.hpp>

#include "AdvancedReading.hpp"
#include "AttributeValues.hpp"
#include "ChartReading.hpp"
#include "DrawingMLChildren.hpp"
#include "EffectReading.hpp"
#include "FillReading.hpp"
#include "GeometryReading.hpp"
#include "NodeLookup.hpp"
#include "ReaderWarnings.hpp"
#include "TableReading.hpp"
#include "TextReading.hpp"
#include "UnreadChildren.hpp"
#include "ValueReading.hpp"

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
};

constexpr std::array<KindRow, 5> presentationKinds = {{
    {"sp", Element::Kind::shape},
    {"cxnSp", Element::Kind::connector},
    {"pic", Element::Kind::image},
    {"graphicFrame", Element::Kind::opaque},  // a table when it holds one
    {"grpSp", Element::Kind::group},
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
            if (data && data->child("tbl")) return {Element::Kind::table, nonVisualContainer(row.tag)};
        }
        return {row.kind, nonVisualContainer(row.tag)};
    }
    return {};
}

bool isTreeProperties(const MarkupNode& child) {
    return child.isP() && (child.name() == "nvGrpSpPr" || child.name() == "grpSpPr");
}

// One child of a shape tree and the nodes its members are read from.
struct TreeChild {
    Node node;
    Kind kind;
    Node container;   // the non-visual properties, when the kind has them
    Node nonVisual;   // their cNvPr
    Node nvPr;        // their p:nvPr
    Node properties;  // p:spPr, or p:grpSpPr for a group
    Node transform;   // a:xfrm of the properties, else the element's own p:xfrm
    Node presetGeometry;

    explicit TreeChild(Node child) : node(std::move(child)), kind(classify(*node)) {
        container = kind.container.empty() ? nullptr : node->child(kind.container);
        nonVisual = childOf(container, "cNvPr");
        nvPr = childOf(container, "nvPr");
        properties = node->child(kind.kind == Element::Kind::group ? "grpSpPr" : "spPr");
        transform = childOf(properties, "xfrm");
        if (!transform) transform = node->child("xfrm");
        presetGeometry = childOf(properties, "prstGeom");
    }
};

// The element's identifier; a repeated or malformed id gets a made one and a warning.
std::string identify(const ReaderCore& reader, const TreeChild& child, std::size_t position, std::set<std::string>& ids,
                     std::string_view part) {
    const std::optional<std::string> written = child.nonVisual ? child.nonVisual->attr("id") : std::nullopt;
    ShapeIdentifier identifier = shapeIdentifier(written, position, ids);
    if (identifier.made && written) {
        warnUninterpreted(reader, part, "cNvPr", "重複または不正な図形IDに読取用のIDを付けます");
    }
    return std::move(identifier.id);
}

// What a child holds that no reader interprets, reported in order: shape
// properties, adjustment values, the style reference, element children.
// Returns the nodes that travel with the element as native features.
std::vector<Node> reportUnread(const ReaderCore& reader, const TreeChild& child, std::string_view part) {
    std::vector<Node> properties;
    if (child.properties) {
        for (const Node& property : child.properties->children()) {
            if (property->isA() && listed(readShapeProperties, property->name())) continue;
            properties.push_back(property);
            warnUninterpreted(reader, part, property->name(), keptUnreadMessage);
        }
    }
    if (const Node adjustments = childOf(child.presetGeometry, "avLst");
        adjustments && !adjustments->children().empty()) {
        warnUninterpreted(reader, part, "avLst", "図形の調整値を原本で保持します");
    }
    if (child.node->child("style")) {
        warnUninterpreted(reader, part, "style", "テーマ由来の図形書式参照を保持します。実効値は未解決です");
    }
    std::vector<Node> leftovers;
    for (const Node& member : child.node->children()) {
        if (member->name() == child.kind.container || listed(readElementChildren, member->name())) continue;
        leftovers.push_back(member);
        warn(reader, Code::unsupportedContent, part, member->name(), keptUnreadMessage);
    }
    leftovers.insert(leftovers.end(), properties.begin(), properties.end());
    if (child.nvPr) {
        for (const Node& member : child.nvPr->children()) {
            if (!isPresentationElement(*member, "ph")) leftovers.push_back(member);
        }
    }
    return leftovers;
}

}  // namespace

std::optional<Rect> rectOf(const Node& node, std::string_view offset, std::string_view extent) {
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

Node drawingChild(const Node& node, std::string_view name) {
    return node ? drawingMLChild(*node, name) : nullptr;
}

std::vector<Element> readElements(const ReaderCore& reader, const Node& tree, const Relationships& rels,
                                  std::string_view part, const std::optional<std::string>& slideID,
                                  std::set<std::string>& ids) {
    std::vector<Element> result;
    if (!tree) return result;
    const std::vector<Node> nodes = tree->children();
    // An element is large: growing the list would move every one read before.
    result.reserve(static_cast<std::size_t>(
        std::count_if(nodes.begin(), nodes.end(), [](const Node& node) { return !isTreeProperties(*node); })));
    for (const Node& node : nodes) {
        Platform::checkCancellation();
        if (isTreeProperties(*node)) continue;
        const TreeChild child(node);
        const std::string id = identify(reader, child, result.size(), ids, part);
        const std::optional<std::string> preset =
            child.presetGeometry ? child.presetGeometry->attr("prst") : std::nullopt;

        Element element;
        element.id = id;
        element.name = child.nonVisual ? child.nonVisual->attr("name").value_or("") : "";
        element.kind = child.kind.kind;
        element.frame = rectOf(child.transform, "off", "ext");
        if (preset) element.geometry = ShapeGeometry(CanonicalText(*preset));
        element.fill = readFill(reader, child.properties, part);
        element.stroke = readStroke(reader, childOf(child.properties, "ln"), part);
        element.customGeometry = readCustomGeometry(reader, childOf(child.properties, "custGeom"), part);
        element.effects = readEffects(reader, child.properties, node->child("style"), part);

        // Looked up under p:nvSpPr whatever the kind, so only shapes can be text boxes.
        const Node shapeNonVisual = childOf(node->child("nvSpPr"), "cNvSpPr");
        element.isTextBox = trueOnlyFlag(shapeNonVisual ? shapeNonVisual->attr("txBox") : std::nullopt);
        if (child.transform) {
            element.rotation = degrees(child.transform->attr("rot")).value_or(0);
            element.flipHorizontal = trueOnlyFlag(child.transform->attr("flipH"));
            element.flipVertical = trueOnlyFlag(child.transform->attr("flipV"));
        }
        if (const Node placeholder = childOf(child.nvPr, "ph")) {
            element.placeholder =
                Placeholder{placeholder->attr("type").value_or("obj"), integer(placeholder->attr("idx"))};
            warnUninterpreted(reader, part, "ph", "プレースホルダーのmaster/layout継承値は計算しません");
        }
        if (const Node body = node->child("txBody")) element.text = readTextBody(reader, body, rels, part);

        switch (child.kind.kind) {
            case Element::Kind::image:
                element.image = readPicture(reader, child.node, child.nonVisual, rels, part);
                break;
            case Element::Kind::table:
                element.table = readTable(reader, graphicData(*node)->child("tbl"), rels, part);
                break;
            case Element::Kind::group:
                element.children = readElements(reader, node, rels, part, slideID, ids);
                element.childFrame = rectOf(child.transform, "chOff", "chExt");
                break;
            case Element::Kind::opaque: {
                const Node frameData = graphicData(*node);
                element.chart = readChart(reader, frameData, rels, part);
                element.diagram = readDiagram(reader, frameData, rels, part);
                element.setRawXML(node->xml());
                reader.warnings->add(
                    Code::unsupportedContent, part, node->name(), keptUnreadMessage, FeatureID("OBJ-011"),
                    slideID ? std::optional<CanonicalText>(*slideID) : std::nullopt, CanonicalText(id));
                break;
            }
            case Element::Kind::shape:
            case Element::Kind::connector:
                break;
        }

        const std::vector<Node> leftovers = reportUnread(reader, child, part);
        element.media = readMedia(reader, child.nvPr, rels, part);
        if (!leftovers.empty()) {
            std::vector<NativeFeatureDescriptor> features;
            for (const Node& leftover : leftovers) features.push_back(readNativeFeature(reader, leftover, rels, part));
            element.nativeFeatures = std::move(features);
        }
        result.push_back(std::move(element));
    }
    return result;
}

std::optional<Image> readPicture(const ReaderCore& reader, const Node& pic, const Node& nonVisual,
                                 const Relationships& rels, std::string_view part) {
    const CanonicalText alternativeText(nonVisual ? nonVisual->attr("descr").value_or("") : "");
    // A picture whose bytes are nowhere to be had is kept in the source and
    // shown as a placeholder: other software shows the rest of the slide too.
    const auto missing = [&](std::string_view element) {
        warn(reader, Code::unsupportedContent, part, element, "参照先のない画像を原本に保持します");
        Image image;
        image.alternativeText = alternativeText;
        return image;
    };
    const Node blipFill = pic->child("blipFill");
    const Node blip = childOf(blipFill, "blip");
    if (!blip) return missing(pic->name());
    const std::optional<std::string> embed = blip->rel("embed");
    const auto embedded = embed ? rels.find(*embed) : rels.end();
    const bool embeddedImage = embedded != rels.end() && embedded->second.type == CanonicalText("image");
    if (embeddedImage && embedded->second.path && reader.hasPart(*embedded->second.path)) {
        const CanonicalText& path = *embedded->second.path;
        const auto extraType = reader.extraTypes.find(path);
        const std::optional<std::string> contentType = extraType != reader.extraTypes.end()
                                                           ? std::optional<std::string>(extraType->second)
                                                           : reader.package.type(path);
        Image image = Image::atPath(path, contentType ? std::optional<CanonicalText>(*contentType) : std::nullopt,
                                    alternativeText);
        if (const Node sourceRect = drawingChild(blipFill, "srcRect")) image.crop = readImageCrop(sourceRect, part);
        return image;
    }
    const std::optional<std::string> link = blip->rel("link");
    const auto linked = link ? rels.find(*link) : rels.end();
    if (linked != rels.end() && linked->second.isExternal() && !linked->second.namesNoPart) {
        warn(reader, Code::unsupportedContent, part, "blip", "外部画像の参照を保持し、取得しません");
        return std::nullopt;
    }
    const bool namesNoRelationship = embed ? embedded == rels.end() : !link || linked == rels.end();
    const bool leadsNowhere = embeddedImage && (embedded->second.namesNoPart || !embedded->second.isExternal());
    if (namesNoRelationship || leadsNowhere) return missing(blip->name());
    throw SlideError::corruptedPackage("画像relationshipが不正です");
}

}  // namespace SlidePPTX
