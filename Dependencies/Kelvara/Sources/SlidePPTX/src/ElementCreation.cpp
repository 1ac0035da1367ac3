/*
 * Builds the markup of a shape-tree element that has no source node to patch. elementXML first
 * refuses what cannot be written, then assembles identity, text and properties as strings, picks
 * the wrapper for the element's kind and parses the finished string into a node. Groups recurse
 * through groupXML, so one set of shape ids and one relationships node serve the whole subtree.
 * The caller must reserve the element's own id in that set before the call, or a member could be
 * given the same one.
 */
#include "ElementCreation.hpp"

#include <cstdint>

#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// A new element is written from the model alone: what only the part it was
// read from could carry, or a placeholder its layout would have to match, is
// refused rather than written without it.
void refuseUnwritable(const Element& element) {
    // Reached once for each element, members of groups included, so a large group can be cancelled
    // between members.
    Platform::checkCancellation();
    if (element.kind == Element::Kind::opaque || element.rawXML) {
        throw SlideError::unsafeEdit("未解釈要素は別スライドへコピーできません");
    }
    if (!element.frame) throw SlideError::invalidModel("新規要素にはframeが必要です");
    if (element.placeholder) throw SlideError::unsafeEdit("新規プレースホルダーの作成は未対応です");
    // A missing geometry passes this test: shapeProperties writes a rectangle for it.
    if (element.geometry && !PPTXXML::validPresets().contains(element.geometry->preset.str())) {
        throw SlideError::invalidModel("未知の図形プリセット: " + element.geometry->preset.str());
    }
    if (element.customGeometry || element.effects || element.chart || element.diagram || element.media ||
        element.nativeFeatures) {
        throw SlideError::unsafeEdit("読取専用のgeometry・効果・chart・diagramを新規保存できません");
    }
    if (element.image && element.image->crop) throw SlideError::unsafeEdit("画像cropの新規保存は未対応です");
}

// A graphic frame holding the table; merged cells are not written anew.
std::string tableFrameXML(const Element& element, const std::string& identity, bool strict,
                          const PPTXXML::Relationship& relationship) {
    const Table& table = *element.table;
    for (const auto& row : table.rows) {
        for (const TableCell& cell : row) {
            if (cell.rowSpan != 1 || cell.columnSpan != 1 || cell.isMergeContinuation) {
                throw SlideError::unsafeEdit("結合表の新規保存は未対応です");
            }
        }
    }
    // This uri tells a consumer what the frame holds. It is a plain attribute value that differs
    // between the conformance classes, so it is chosen by hand here.
    const char* uri = strict ? "http://purl.oclc.org/ooxml/drawingml/table"
                             : "http://schemas.openxmlformats.org/drawingml/2006/table";
    return XMLElement("p:graphicFrame")
        .with(XMLElement("p:nvGraphicFramePr")
                  .with(identity + XMLElement("p:cNvGraphicFramePr").empty() + XMLElement("p:nvPr").empty()) +
              PPTXXML::transform(element, true) +
              XMLElement("a:graphic")
                  .with(XMLElement("a:graphicData").attr("uri", uri).with(PPTXXML::table(table, relationship))));
}

// A group with its members, each a new element with the next free id.
std::string groupXML(WriterCore& writer, const Element& element, const std::string& identity, MarkupNode& rels,
                     bool strict, std::set<std::string>& ids) {
    // Written as !(x > 0) so that zero, negative and, in a floating type, NaN sizes are all
    // refused. Member coordinates are scaled by the ratio of frame to childFrame, which needs a
    // non-zero divisor.
    if (!element.childFrame || !(element.childFrame->width > 0) || !(element.childFrame->height > 0)) {
        throw SlideError::invalidModel("新規グループには正のchildFrameが必要です");
    }
    std::string children;
    for (const Element& child : element.children) {
        // The id is taken before the member is built, so numbering runs parent first: with 1, 2
        // and 5 in use, a group gets 3 and its two plain members 4 and 6.
        const std::string childID = nextID(ids);
        // The member is turned back into text because the group is assembled as one string and
        // parsed as a whole.
        children += elementXML(writer, child, childID, rels, strict, ids)->xml();
    }
    return XMLElement("p:grpSp").with(
        XMLElement("p:nvGrpSpPr").with(identity + XMLElement("p:cNvGrpSpPr").empty() + XMLElement("p:nvPr").empty()) +
        XMLElement("p:grpSpPr").with(PPTXXML::transform(element, false)) + children);
}

}  // namespace

std::string nextID(std::set<std::string>& ids) {
    // Starts from 2 on every call, so gaps are filled before higher numbers. insert both tests and
    // reserves the number, and ids are compared as text.
    for (std::int64_t n = 2;; ++n) {
        std::string id = std::to_string(n);
        if (ids.insert(id).second) return id;
    }
}

MarkupNode::Pointer elementXML(WriterCore& writer, const Element& element, const std::string& id, MarkupNode& rels,
                               bool strict, std::set<std::string>& ids) {
    // Comes before linkID and imageID, so a refused element asks for no relationships of its own.
    refuseUnwritable(element);
    const PPTXXML::Relationship relationship = [&](const Link& link) { return linkID(writer, link, rels, strict); };

    XMLElement identityElement("p:cNvPr");
    identityElement.attr("id", id).attr("name", element.name.empty() ? "Shape " + id : element.name.str());
    if (element.image) identityElement.attr("descr", element.image->alternativeText.str());
    const std::string identity = identityElement.empty();
    const std::string text = element.text ? PPTXXML::text(*element.text, true, relationship) : std::string();
    // A lambda because tables and groups have no spPr. A missing fill is written as an explicit
    // no-fill rather than left open.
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
            const std::string pictureID = imageID(writer, *element.image, rels, strict);
            const std::string locks =
                XMLElement("p:cNvPicPr").with(XMLElement("a:picLocks").attr("noChangeAspect", "1").empty());
            xml =
                XMLElement("p:pic").with(XMLElement("p:nvPicPr").with(identity + locks + XMLElement("p:nvPr").empty()) +
                                         XMLElement("p:blipFill")
                                             .with(XMLElement("a:blip").attr("r:embed", pictureID).empty() +
                                                   XMLElement("a:stretch").with(XMLElement("a:fillRect").empty())) +
                                         shapeProperties());
            break;
        }
        case Element::Kind::table:
            xml = tableFrameXML(element, identity, strict, relationship);
            break;
        case Element::Kind::group:
            xml = groupXML(writer, element, identity, rels, strict, ids);
            break;
        case Element::Kind::opaque:
            break;  // refused above
    }
    return MarkupNode::fragment(xml, strict);
}

}  // namespace SlidePPTX
