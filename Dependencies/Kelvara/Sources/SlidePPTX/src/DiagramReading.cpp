#include "DiagramReading.hpp"

// A diagram placed by a graphic frame: the links to its four parts, the data
// model's texts and XML and, when the data model names a saved drawing, that
// drawing's shapes read by the ordinary shape-tree reader. The diagram's own
// layout algorithm is never run: without a saved drawing it has no shapes.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <Platform/Numbers.hpp>
#include <SlideCore/SlideError.hpp>

#include "DiagramDrawing.hpp"
#include "ExtensionNamespaces.hpp"
#include "PartReferences.hpp"
#include "ShapeTreeReading.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

const FeatureID diagramFeature("OBJ-001");

// The relationship attributes of dgm:relIds with the type each must have.
struct DiagramLink {
    std::string_view attribute;
    std::string_view type;
    std::optional<PartReference> Diagram::*member;
};
constexpr std::array<DiagramLink, 4> diagramLinks = {{
    {"dm", "diagramData", &Diagram::data},
    {"lo", "diagramLayout", &Diagram::layout},
    {"qs", "diagramQuickStyle", &Diagram::quickStyle},
    {"cs", "diagramColors", &Diagram::colors},
}};

std::string badReference(const std::string& id) {
    return "型または参照先が不正: " + id;
}

// An offset and extent child of `transform` as a rectangle in points.
std::optional<Rect> frameOf(const Node& transform, std::string_view offsetName, std::string_view extentName) {
    if (!transform) return std::nullopt;
    const Node offset = transform->child(offsetName);
    const Node extent = transform->child(extentName);
    if (!offset || !extent) return std::nullopt;
    const auto number = [](const Node& node, std::string_view key) -> std::optional<double> {
        const std::optional<std::string> text = node->attr(key);
        return text ? Platform::parseDouble(*text) : std::nullopt;
    };
    const auto x = number(offset, "x");
    const auto y = number(offset, "y");
    const auto cx = number(extent, "cx");
    const auto cy = number(extent, "cy");
    if (!x || !y || !cx || !cy) return std::nullopt;
    constexpr double emuPerPoint = 12700;
    return Rect{*x / emuPerPoint, *y / emuPerPoint, *cx / emuPerPoint, *cy / emuPerPoint};
}

// Keeps a diagram's data and drawing parts on the reader's list of diagrams
// in progress while the drawing's shapes are read, errors included.
class DiagramInProgress {
public:
    DiagramInProgress(std::vector<std::string>& parts, std::string data, std::string drawing) : parts_(parts) {
        parts_.push_back(std::move(data));
        parts_.push_back(std::move(drawing));
    }
    ~DiagramInProgress() { parts_.resize(parts_.size() - 2); }
    DiagramInProgress(const DiagramInProgress&) = delete;
    DiagramInProgress& operator=(const DiagramInProgress&) = delete;

private:
    std::vector<std::string>& parts_;
};

const Relationship* relationshipNamed(const Relationships& relationships, const std::string& id) {
    const auto found = relationships.find(CanonicalText(id));
    return found == relationships.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<Diagram> readDiagram(const ReaderCore& reader, const Node& graphicData, const Relationships& rels,
                                   std::string_view part) {
    if (!graphicData) return std::nullopt;
    Node relIds;
    for (const Node& child : graphicData->children()) {
        if (child->name() == "relIds" && ExtensionNS::isDiagram(child->namespaceURI())) {
            relIds = child;
            break;
        }
    }
    if (!relIds) return std::nullopt;

    Diagram diagram;
    for (const DiagramLink& link : diagramLinks) {
        const std::optional<std::string> id = relIds->rel(link.attribute);
        if (!id) continue;
        const auto relationship = rels.find(CanonicalText(*id));
        if (relationship == rels.end() || relationship->second.type.str() != link.type) {
            throw SlideError::invalidRelationship(std::string(part), badReference(*id));
        }
        diagram.*link.member = referenceTo(relationship->second);
    }

    const auto withoutDrawing = [&] {
        reader.warnings->add(SlideWarning::Code::unsupportedContent, part, "relIds",
                             "保存済みdiagram drawingがありません。データ文字を保持し、自動配置はしません",
                             diagramFeature, std::nullopt, std::nullopt);
        return diagram;
    };
    const std::vector<std::string>& inProgress = *reader.diagramsInProgress;
    const auto alreadyReading = [&](const std::string& path) {
        return path == part || std::find(inProgress.begin(), inProgress.end(), path) != inProgress.end();
    };

    if (!diagram.data || !diagram.data->path) return withoutDrawing();
    const std::string dataPath = *diagram.data->path;
    if (alreadyReading(dataPath)) throw SlideError::corruptedPackage("循環したdiagram参照");
    const Node dataModel = reader.tree(dataPath);
    if (dataModel->name() != "dataModel" || !ExtensionNS::isDiagram(dataModel->namespaceURI())) {
        throw SlideError::corruptedPackage("不正なdiagram data: " + dataPath);
    }
    diagram.dataXML = dataModel->xml();
    for (const Node& text : dataModel->descendants("t")) diagram.dataTexts.emplace_back(text->text());
    const Relationships dataRelationships = reader.relationships(dataPath);

    const std::vector<Node> extensions = dataModel->descendants("dataModelExt", ExtensionNS::dsp);
    if (extensions.size() > 1) {
        reader.warnings->add(SlideWarning::Code::unsupportedContent, dataPath, "dataModel",
                             "複数のdiagram drawing参照を解決できません", diagramFeature, std::nullopt, std::nullopt);
        return withoutDrawing();
    }
    if (extensions.empty()) return withoutDrawing();
    std::optional<std::string> drawingID = extensions.front()->attr("relId");
    if (!drawingID) drawingID = extensions.front()->rel("id");
    if (!drawingID) return withoutDrawing();
    // Presentation programs write the drawing's relationship in the part that holds the frame,
    // not in the data part; a deck that names it there opens like any other.
    const Relationship* drawingRelationship = relationshipNamed(dataRelationships, *drawingID);
    if (!drawingRelationship) drawingRelationship = relationshipNamed(rels, *drawingID);
    if (!drawingRelationship) throw SlideError::invalidRelationship(dataPath, badReference(*drawingID));
    diagram.drawing = referenceTo(*drawingRelationship);
    if (drawingRelationship->isExternal()) {
        reader.warnings->add(SlideWarning::Code::unsupportedContent, dataPath, "dataModelExt",
                             "外部diagram drawingを取得しません", diagramFeature, std::nullopt, std::nullopt);
        return withoutDrawing();
    }

    const std::string drawingPath = *drawingRelationship->path;
    if (drawingPath == dataPath || alreadyReading(drawingPath)) {
        throw SlideError::corruptedPackage("循環したdiagram drawing参照");
    }
    const Node drawing = reader.tree(drawingPath);
    const Node shapeTree = drawing->child("spTree", ExtensionNS::dsp);
    if (drawing->name() != "drawing" || drawing->namespaceURI() != ExtensionNS::dsp || !shapeTree) {
        throw SlideError::corruptedPackage("不正なdiagram drawing: " + drawingPath);
    }
    const Node normalized = normalizedDiagramDrawing(*shapeTree);
    const Node transform = normalized->child("grpSpPr") ? normalized->child("grpSpPr")->child("xfrm") : nullptr;
    diagram.drawingFrame = frameOf(transform, "off", "ext");
    diagram.drawingChildFrame = frameOf(transform, "chOff", "chExt");
    const Relationships drawingRelationships = reader.relationships(drawingPath);

    // The drawing's shapes may place diagrams again; those nest below this one.
    if (inProgress.size() >= 2 * maxDiagramNesting) throw SlideError::limitExceeded("diagramの入れ子: " + drawingPath);
    const DiagramInProgress reading(*reader.diagramsInProgress, dataPath, drawingPath);
    // Identifiers in a drawing are unique within that drawing only.
    std::set<std::string> ids;
    diagram.elements = readElements(reader, normalized, drawingRelationships, drawingPath, std::nullopt, ids);
    return diagram;
}

}  // namespace SlidePPTX
