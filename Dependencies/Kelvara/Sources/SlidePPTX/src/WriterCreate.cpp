#include <SlidePPTX/PPTXWriter.hpp>

#include <algorithm>
#include <array>

#include <Platform/Numbers.hpp>
#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

namespace ContentType {
constexpr const char* presentation =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
constexpr const char* slideMaster = "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
constexpr const char* slideLayout = "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
constexpr const char* theme = "application/vnd.openxmlformats-officedocument.theme+xml";
constexpr const char* slide = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
constexpr const char* notesSlide = "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";
constexpr const char* notesMaster = "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml";
constexpr const char* core = "application/vnd.openxmlformats-package.core-properties+xml";
}  // namespace ContentType

constexpr const char* presentationPart = "ppt/presentation.xml";
constexpr const char* masterPart = "ppt/slideMasters/slideMaster1.xml";
constexpr const char* layoutPart = "ppt/slideLayouts/slideLayout1.xml";
constexpr const char* themePart = "ppt/theme/theme1.xml";
constexpr const char* corePropertiesPart = "docProps/core.xml";

// Every new shape tree opens with its own group shape, id 1.
std::string shapeTreeHeader() {
    const std::string transform =
        XMLElement("a:xfrm").with(XMLElement("a:off").attr("x", "0").attr("y", "0").empty() +
                                  XMLElement("a:ext").attr("cx", "0").attr("cy", "0").empty() +
                                  XMLElement("a:chOff").attr("x", "0").attr("y", "0").empty() +
                                  XMLElement("a:chExt").attr("cx", "0").attr("cy", "0").empty());
    return XMLElement("p:nvGrpSpPr")
               .with(XMLElement("p:cNvPr").attr("id", "1").attr("name", "").empty() +
                     XMLElement("p:cNvGrpSpPr").empty() + XMLElement("p:nvPr").empty()) +
           XMLElement("p:grpSpPr").with(transform);
}

std::string colorMap() {
    return XMLElement("p:clrMap")
        .attr("accent1", "accent1")
        .attr("accent2", "accent2")
        .attr("accent3", "accent3")
        .attr("accent4", "accent4")
        .attr("accent5", "accent5")
        .attr("accent6", "accent6")
        .attr("bg1", "lt1")
        .attr("bg2", "lt2")
        .attr("folHlink", "folHlink")
        .attr("hlink", "hlink")
        .attr("tx1", "dk1")
        .attr("tx2", "dk2")
        .empty();
}

std::string colorMapOverride() {
    return XMLElement("p:clrMapOvr").with(XMLElement("a:masterClrMapping").empty());
}

std::string presetGeometry(std::string_view preset) {
    return XMLElement("a:prstGeom").attr("prst", preset).with(XMLElement("a:avLst").empty());
}

std::string placeholderShape(std::string_view id, std::string_view type, std::string_view index,
                             std::string_view properties) {
    return XMLElement("p:sp").with(
        XMLElement("p:nvSpPr")
            .with(XMLElement("p:cNvPr").attr("id", id).attr("name", type).empty() + XMLElement("p:cNvSpPr").empty() +
                  XMLElement("p:nvPr").with(XMLElement("p:ph").attr("type", type).attr("idx", index).empty())) +
        std::string(properties));
}

// The default character properties of one of the nine presentation levels.
std::string defaultTextLevel(int level) {
    const std::string properties =
        XMLElement("a:defRPr")
            .attr("sz", "1800")
            .with(XMLElement("a:solidFill").with(XMLElement("a:schemeClr").attr("val", "tx1").empty()) +
                  XMLElement("a:latin").attr("typeface", "+mn-lt").empty() +
                  XMLElement("a:ea").attr("typeface", "+mn-ea").empty() +
                  XMLElement("a:cs").attr("typeface", "+mn-cs").empty());
    return XMLElement("a:lvl" + std::to_string(level) + "pPr").with(properties);
}

void refuseUnwritable(const Element& element) {
    Platform::checkCancellation();
    if (element.kind == Element::Kind::opaque || element.rawXML) {
        throw SlideError::unsafeEdit("未解釈要素は別スライドへコピーできません");
    }
    if (!element.frame) throw SlideError::invalidModel("新規要素にはframeが必要です");
    if (element.placeholder) throw SlideError::unsafeEdit("新規プレースホルダーの作成は未対応です");
    if (element.geometry && !PPTXXML::validPresets().contains(element.geometry->preset.str())) {
        throw SlideError::invalidModel("未知の図形プリセット: " + element.geometry->preset.str());
    }
    if (element.customGeometry || element.effects || element.chart || element.diagram || element.media ||
        element.nativeFeatures) {
        throw SlideError::unsafeEdit("読取専用のgeometry・効果・chart・diagramを新規保存できません");
    }
    if (element.image && element.image->crop) throw SlideError::unsafeEdit("画像cropの新規保存は未対応です");
}

}  // namespace

void PPTXWriter::create() {
    const Presentation& model = presentation_;
    put(themePart, PPTXXML::theme(model.theme), ContentType::theme);

    const std::string layoutBody =
        XMLElement("p:cSld").attr("name", "Blank").with(XMLElement("p:spTree").with(shapeTreeHeader())) +
        colorMapOverride();
    put(layoutPart, PPTXXML::envelope("sldLayout", layoutBody), ContentType::slideLayout);
    const MarkupNode::Pointer layout = parse(layoutPart);
    layout->set("type", "blank");
    layout->set("preserve", "1");
    put(layoutPart, layout->xml());
    const MarkupNode::Pointer layoutRels = relationships(layoutPart);
    addRelationship(*layoutRels, "slideMaster", "/" + std::string(masterPart), false, false);
    put(OPCPackage::relationshipPart(layoutPart), layoutRels->xml());

    const std::string masterBody =
        XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader())) + colorMap() +
        XMLElement("p:sldLayoutIdLst")
            .with(XMLElement("p:sldLayoutId").attr("id", "2147483649").attr("r:id", "kvrId1").empty()) +
        XMLElement("p:txStyles")
            .with(XMLElement("p:titleStyle").empty() + XMLElement("p:bodyStyle").empty() +
                  XMLElement("p:otherStyle").empty());
    put(masterPart, PPTXXML::envelope("sldMaster", masterBody), ContentType::slideMaster);
    const MarkupNode::Pointer masterRels = relationships(masterPart);
    addRelationship(*masterRels, "slideLayout", "/" + std::string(layoutPart), false, false);
    addRelationship(*masterRels, "theme", "/" + std::string(themePart), false, false);
    put(OPCPackage::relationshipPart(masterPart), masterRels->xml());

    const MarkupNode::Pointer rels = relationships(presentationPart);
    const std::string masterID = addRelationship(*rels, "slideMaster", "/" + std::string(masterPart), false, false);

    // Every slide has its part name before any is written, so links between
    // slides resolve whatever their order.
    // A duplicated or imported slide keeps the part its clone record installed.
    std::vector<std::string> slideParts;
    for (std::size_t index = 0; index < model.slides.size(); ++index) {
        const auto clone = model.slideClones.find(model.slides[index].id);
        slideParts.push_back(clone != model.slideClones.end()
                                 ? clone->second.slidePath.str()
                                 : "ppt/slides/slide" + std::to_string(index + 1) + ".xml");
        slidePaths_[model.slides[index].id] = CanonicalText(slideParts.back());
    }
    resolveCloneLinks();
    std::string slideList;
    for (std::size_t index = 0; index < model.slides.size(); ++index) {
        Platform::checkCancellation();
        const Slide& slide = model.slides[index];
        if (const auto clone = model.slideClones.find(slide.id); clone != model.slideClones.end()) {
            // Its parts are installed as copied; a copy changed since then has
            // its part patched.
            if (slide != clone->second.baseline) {
                patchSlide(slide, clone->second.baseline, slideParts[index], nullptr, &clone->second);
            }
        } else {
            slideXML(slide, slideParts[index], layoutPart);
        }
        const std::string id = addRelationship(*rels, "slide", "/" + slideParts[index], false, false);
        slideList += XMLElement("p:sldId").attr("id", std::to_string(256 + index)).attr("r:id", id).empty();
    }
    for (const auto& [name, type] : output_.contentTypes()) {
        if (type == ContentType::notesMaster) addRelationship(*rels, "notesMaster", "/" + name, false, false);
    }

    std::string levels;
    for (int level = 1; level <= 9; ++level) levels += defaultTextLevel(level);
    const std::string presentationBody =
        XMLElement("p:sldMasterIdLst")
            .with(XMLElement("p:sldMasterId").attr("id", "2147483648").attr("r:id", masterID).empty()) +
        XMLElement("p:sldIdLst").with(slideList) +
        XMLElement("p:sldSz")
            .attr("cx", PPTXXML::emu(model.size.width))
            .attr("cy", PPTXXML::emu(model.size.height))
            .empty() +
        XMLElement("p:notesSz").attr("cx", "6858000").attr("cy", "9144000").empty() +
        XMLElement("p:defaultTextStyle").with(levels);
    put(presentationPart, PPTXXML::envelope("presentation", presentationBody), ContentType::presentation);
    const MarkupNode::Pointer root = parse(presentationPart);
    root->set("firstSlideNum",
              model.firstSlideNumber ? std::optional(std::to_string(*model.firstSlideNumber)) : std::nullopt);
    registerClonedMasters(*root, *rels, false);
    put(presentationPart, root->xml());
    put(OPCPackage::relationshipPart(presentationPart), rels->xml());

    put(corePropertiesPart, PPTXXML::core(model.metadata), ContentType::core);
    const MarkupNode::Pointer packageRels = relationships("");
    addRelationship(*packageRels, "officeDocument", "/" + std::string(presentationPart), false, false);
    addRelationship(*packageRels, std::string(NS::rels) + "/metadata/core-properties",
                    "/" + std::string(corePropertiesPart), false, false);
    put(OPCPackage::relationshipPart(""), packageRels->xml());
    output_.writeContentTypes();
}

void PPTXWriter::slideXML(const Slide& slide, const std::string& path, const std::string& layout) {
    if (slide.transition || slide.timing || slide.comments || slide.nativeFeatures) {
        throw SlideError::unsafeEdit("遷移・時間構造・コメント・追加内容の新規保存は未対応です");
    }
    if (slide.showMasterShapes || slide.colorMapOverride || slide.usesMasterColorMapping || slide.backgroundReference ||
        slide.themeOverridePath) {
        throw SlideError::unsafeEdit("継承投影を持つスライドの新規保存は未対応です");
    }
    const MarkupNode::Pointer rels = relationships(path);
    addRelationship(*rels, "slideLayout", "/" + layout, false, false);

    std::set<std::string> ids = {"1"};
    std::string elements;
    for (const Element& element : slide.elements) {
        const std::string id = nextID(ids);
        elements += elementXML(element, id, *rels, false, ids)->xml();
    }
    std::string background;
    if (slide.background) {
        background = XMLElement("p:bg").with(
            XMLElement("p:bgPr").with(PPTXXML::fill(slide.background) + XMLElement("a:effectLst").empty()));
    }
    const std::string body = XMLElement("p:cSld")
                                 .attr("name", slide.name.str())
                                 .with(background + XMLElement("p:spTree").with(shapeTreeHeader() + elements)) +
                             colorMapOverride();
    put(path, PPTXXML::envelope("sld", body), ContentType::slide);
    if (slide.isHidden) {
        const MarkupNode::Pointer root = parse(path);
        root->set("show", "0");
        put(path, root->xml());
    }
    if (slide.notes) {
        const std::string notes = newNotes(*slide.notes, path);
        addRelationship(*rels, "notesSlide", "/" + notes, false, false);
    }
    put(OPCPackage::relationshipPart(path), rels->xml());
}

MarkupNode::Pointer PPTXWriter::elementXML(const Element& element, const std::string& id, MarkupNode& rels, bool strict,
                                           std::set<std::string>& ids) {
    refuseUnwritable(element);
    const PPTXXML::Relationship relationship = [&](const Link& link) { return linkID(link, rels, strict); };

    XMLElement identityElement("p:cNvPr");
    identityElement.attr("id", id).attr("name", element.name.empty() ? "Shape " + id : element.name.str());
    if (element.image) identityElement.attr("descr", element.image->alternativeText.str());
    const std::string identity = identityElement.empty();
    const std::string text = element.text ? PPTXXML::text(*element.text, true, relationship) : std::string();
    const auto shapeProperties = [&] {
        return XMLElement("p:spPr").with(
            PPTXXML::transform(element, false) +
            presetGeometry(element.geometry ? element.geometry->preset.str() : std::string("rect")) +
            PPTXXML::fill(element.fill ? element.fill : std::optional(Fill::none())) +
            PPTXXML::line(element.stroke, "ln"));
    };

    std::string xml;
    switch (element.kind) {
        case Element::Kind::shape: {
            XMLElement nonVisual("p:cNvSpPr");
            if (element.isTextBox) nonVisual.attr("txBox", "1");
            xml = XMLElement("p:sp").with(
                XMLElement("p:nvSpPr").with(identity + nonVisual.empty() + XMLElement("p:nvPr").empty()) +
                shapeProperties() + text);
            break;
        }
        case Element::Kind::connector:
            xml = XMLElement("p:cxnSp").with(
                XMLElement("p:nvCxnSpPr")
                    .with(identity + XMLElement("p:cNvCxnSpPr").empty() + XMLElement("p:nvPr").empty()) +
                shapeProperties() + text);
            break;
        case Element::Kind::image: {
            if (!element.image) throw SlideError::invalidModel("新規画像内容がありません");
            const std::string imageID = this->imageID(*element.image, rels, strict);
            const std::string locks =
                XMLElement("p:cNvPicPr").with(XMLElement("a:picLocks").attr("noChangeAspect", "1").empty());
            xml =
                XMLElement("p:pic").with(XMLElement("p:nvPicPr").with(identity + locks + XMLElement("p:nvPr").empty()) +
                                         XMLElement("p:blipFill")
                                             .with(XMLElement("a:blip").attr("r:embed", imageID).empty() +
                                                   XMLElement("a:stretch").with(XMLElement("a:fillRect").empty())) +
                                         shapeProperties());
            break;
        }
        case Element::Kind::table: {
            const Table& table = *element.table;
            for (const auto& row : table.rows) {
                for (const TableCell& cell : row) {
                    if (cell.rowSpan != 1 || cell.columnSpan != 1 || cell.isMergeContinuation) {
                        throw SlideError::unsafeEdit("結合表の新規保存は未対応です");
                    }
                }
            }
            const char* uri = strict ? "http://purl.oclc.org/ooxml/drawingml/table"
                                     : "http://schemas.openxmlformats.org/drawingml/2006/table";
            xml = XMLElement("p:graphicFrame")
                      .with(XMLElement("p:nvGraphicFramePr")
                                .with(identity + XMLElement("p:cNvGraphicFramePr").empty() +
                                      XMLElement("p:nvPr").empty()) +
                            PPTXXML::transform(element, true) +
                            XMLElement("a:graphic")
                                .with(XMLElement("a:graphicData")
                                          .attr("uri", uri)
                                          .with(PPTXXML::table(table, relationship))));
            break;
        }
        case Element::Kind::group: {
            if (!element.childFrame || !(element.childFrame->width > 0) || !(element.childFrame->height > 0)) {
                throw SlideError::invalidModel("新規グループには正のchildFrameが必要です");
            }
            std::string children;
            for (const Element& child : element.children) {
                const std::string childID = nextID(ids);
                children += elementXML(child, childID, rels, strict, ids)->xml();
            }
            xml = XMLElement("p:grpSp").with(
                XMLElement("p:nvGrpSpPr")
                    .with(identity + XMLElement("p:cNvGrpSpPr").empty() + XMLElement("p:nvPr").empty()) +
                XMLElement("p:grpSpPr").with(PPTXXML::transform(element, false)) + children);
            break;
        }
        case Element::Kind::opaque:
            break;  // refused above
    }
    return MarkupNode::fragment(xml, strict);
}

std::string PPTXWriter::newNotes(const TextBody& notes, const std::string& slidePath) {
    const std::string master = ensureNotesMaster();
    const std::string part = unique("ppt/notesSlides", "xml");
    const MarkupNode::Pointer rels = relationships(part);
    addRelationship(*rels, "notesMaster", "/" + master, false, false);
    addRelationship(*rels, "slide", "/" + slidePath, false, false);
    const std::string text = PPTXXML::text(notes, true, [&](const Link& link) { return linkID(link, *rels, false); });

    // The notes slide repeats the master's placeholders it has, in a fixed order.
    std::vector<MarkupNode::Pointer> placeholders;
    if (const MarkupNode::Pointer tree = parse(master)->child("cSld")) {
        if (const MarkupNode::Pointer shapes = tree->child("spTree")) {
            for (const MarkupNode::Pointer& shape : shapes->named("sp")) {
                const MarkupNode::Pointer nonVisual = shape->child("nvSpPr");
                const MarkupNode::Pointer properties = nonVisual ? nonVisual->child("nvPr") : nullptr;
                if (const MarkupNode::Pointer ph = properties ? properties->child("ph") : nullptr) {
                    placeholders.push_back(ph);
                }
            }
        }
    }
    const auto bodies = std::count_if(placeholders.begin(), placeholders.end(), [](const auto& ph) {
        return ph->attr("type") == std::optional<std::string>("body");
    });
    if (bodies != 1) throw SlideError::unsafeEdit("ノートmasterの本文placeholderが一意ではありません");

    std::string shapes;
    std::int64_t nextShape = 2;
    for (const char* type : {"sldImg", "body", "sldNum"}) {
        const auto found = std::find_if(placeholders.begin(), placeholders.end(), [type](const auto& ph) {
            return ph->attr("type") == std::optional<std::string>(type);
        });
        if (found == placeholders.end()) continue;
        const std::optional<std::int64_t> index = Platform::parseInt64((*found)->attr("idx").value_or(""));
        const std::string body = std::string_view(type) == "body" ? text : std::string();
        shapes += placeholderShape(std::to_string(nextShape++), type, std::to_string(index.value_or(0)),
                                   XMLElement("p:spPr").with("") + body);
    }
    const std::string notesBody =
        XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader() + shapes)) + colorMapOverride();
    put(part, PPTXXML::envelope("notes", notesBody), ContentType::notesSlide);
    put(OPCPackage::relationshipPart(part), rels->xml());
    return part;
}

std::string PPTXWriter::ensureNotesMaster() {
    if (presentation_.storage) {
        const OPCPackage package(presentation_.storage->data(), presentation_.storage->limits());
        for (const auto& [id, relationship] : package.relationships(package.mainPart())) {
            if (relationship.type == CanonicalText("notesMaster") && relationship.path) return relationship.path->str();
        }
    }
    if (notesMasterPath_) return *notesMasterPath_;
    for (const auto& [name, type] : output_.contentTypes()) {
        if (type == ContentType::notesMaster) return *(notesMasterPath_ = name);
    }

    const std::string part = unique("ppt/notesMasters", "xml");
    notesMasterPath_ = part;
    struct Placeholder {
        const char* type;
        const char* id;
        const char* index;
        Rect frame;
    };
    static constexpr std::array<Placeholder, 3> placeholders = {{
        {"sldImg", "2", "2", {55, 55, 430, 270}},
        {"body", "3", "3", {55, 345, 430, 315}},
        {"sldNum", "4", "5", {430, 685, 55, 25}},
    }};
    std::string shapes;
    for (const Placeholder& placeholder : placeholders) {
        Element frame;
        frame.frame = placeholder.frame;
        shapes +=
            placeholderShape(placeholder.id, placeholder.type, placeholder.index,
                             XMLElement("p:spPr").with(PPTXXML::transform(frame, false) + presetGeometry("rect")));
    }
    const std::string body = XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader() + shapes)) +
                             colorMap() + XMLElement("p:notesStyle").empty();
    put(part, PPTXXML::envelope("notesMaster", body), ContentType::notesMaster);

    std::string theme = themePart;
    if (!output_.contains(CanonicalText(theme))) {
        theme = unique("ppt/theme", "xml");
        put(theme, PPTXXML::theme(presentation_.theme), ContentType::theme);
    }
    const MarkupNode::Pointer rels = relationships(part);
    addRelationship(*rels, "theme", "/" + theme, false, false);
    put(OPCPackage::relationshipPart(part), rels->xml());
    return part;
}

}  // namespace SlidePPTX
