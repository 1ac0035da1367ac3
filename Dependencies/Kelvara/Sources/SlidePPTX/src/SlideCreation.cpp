/*
 * Builds the markup of a slide that has no part yet and puts it, with its relationships, into the
 * writer's output. Content the new markup has no place for is refused before anything is stored.
 * One relationship tree starts with the layout link, is handed to the element step, gains the
 * notes link and is stored last, so that it holds whatever those steps added.
 */
#include "SlideCreation.hpp"

#include <set>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "ElementCreation.hpp"
#include "NotesCreation.hpp"
#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

void createSlide(WriterCore& writer, const Slide& slide, const std::string& path, const std::string& layout) {
    if (slide.transition || slide.timing || slide.comments || slide.nativeFeatures) {
        throw SlideError::unsafeEdit("遷移・時間構造・コメント・追加内容の新規保存は未対応です");
    }
    if (slide.showMasterShapes || slide.colorMapOverride || slide.usesMasterColorMapping || slide.backgroundReference ||
        slide.themeOverridePath) {
        throw SlideError::unsafeEdit("継承投影を持つスライドの新規保存は未対応です");
    }
    const MarkupNode::Pointer rels = writer.output.relationships(path);
    addRelationship(*rels, "slideLayout", "/" + layout, false, false);

    // The set starts with 1 taken and goes on to elementXML as well, so ids for nested content are
    // drawn against the same record as the top-level ones.
    std::set<std::string> ids = {"1"};
    std::string elements;
    for (const Element& element : slide.elements) {
        const std::string id = nextID(ids);
        elements += elementXML(writer, element, id, *rels, false, ids)->xml();
    }
    std::string background;
    if (slide.background) {
        background = XMLElement("p:bg").with(
            XMLElement("p:bgPr").with(PPTXXML::fill(slide.background) + XMLElement("a:effectLst").empty()));
    }
    const std::string body = XMLElement("p:cSld")
                                 .attr("name", slide.name.str())
                                 .with(background + XMLElement("p:spTree").with(shapeTreeHeader() + elements)) +
                             masterColorMapOverride();
    writer.output.put(path, PPTXXML::envelope("sld", body), ContentType::slide);
    // A visible slide gets no show attribute, because its absence already means shown. For a
    // hidden one the stored part is parsed again to set it on the root.
    if (slide.isHidden) {
        const MarkupNode::Pointer root = writer.output.parse(path);
        root->set("show", "0");
        writer.output.put(path, root->xml());
    }
    if (slide.notes) {
        const std::string notes = newNotes(writer, *slide.notes, path);
        addRelationship(*rels, "notesSlide", "/" + notes, false, false);
    }
    writer.output.put(OPCPackage::relationshipPart(path), rels->xml());
}

}  // namespace SlidePPTX
