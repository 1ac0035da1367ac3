/*
 * Builds the parts of a new package in the writer's output from fixed markup and the model. The
 * theme, layout and master go in first, since new slides are created on that layout. Slide paths
 * are then recorded in `writer.slidePaths` and clone links resolved before a slide is created or
 * patched. One in-memory relationship tree for the presentation part passes through these steps,
 * collecting the master, the slides and any notes master, and is stored together with that part.
 * Content types are written last, once the other parts are in.
 */
#include "PackageCreation.hpp"

#include <string>
#include <vector>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "CloneInstallation.hpp"
#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"
#include "SlideCreation.hpp"
#include "SlidePatching.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The default character properties of one of the nine presentation levels.
std::string defaultTextLevel(int level) {
    // Size 1800 is in hundredths of a point, so 18 pt. The colour and the `+mn-` typefaces are
    // references into the theme, so default text follows whichever theme was written.
    const std::string properties =
        XMLElement("a:defRPr")
            .attr("sz", "1800")
            .with(XMLElement("a:solidFill").with(XMLElement("a:schemeClr").attr("val", "tx1").empty()) +
                  XMLElement("a:latin").attr("typeface", "+mn-lt").empty() +
                  XMLElement("a:ea").attr("typeface", "+mn-ea").empty() +
                  XMLElement("a:cs").attr("typeface", "+mn-cs").empty());
    // The level is part of the element name, so level 3 gives `a:lvl3pPr`.
    return XMLElement("a:lvl" + std::to_string(level) + "pPr").with(properties);
}

// The theme, the blank layout and the master every new slide is made on.
void writeMasterParts(OutputPackage& output, const Theme& theme) {
    output.put(themePart, PPTXXML::theme(theme), ContentType::theme);

    const std::string layoutBody =
        XMLElement("p:cSld").attr("name", "Blank").with(XMLElement("p:spTree").with(shapeTreeHeader())) +
        masterColorMapOverride();
    output.put(layoutPart, PPTXXML::envelope("sldLayout", layoutBody), ContentType::slideLayout);
    // The envelope takes only an element name and a body, so the part is parsed back to set
    // attributes on its root. The second put passes no content type because the first one already
    // gave it.
    const MarkupNode::Pointer layout = output.parse(layoutPart);
    layout->set("type", "blank");
    layout->set("preserve", "1");
    output.put(layoutPart, layout->xml());
    const MarkupNode::Pointer layoutRels = output.relationships(layoutPart);
    addRelationship(*layoutRels, "slideMaster", "/" + std::string(masterPart), false, false);
    output.put(OPCPackage::relationshipPart(layoutPart), layoutRels->xml());

    // The ids of masters and layouts share one range that starts at 2147483648 and must not repeat
    // across the two. The presentation part gives the master 2147483648, so its layout takes
    // 2147483649.
    const std::string masterBody =
        XMLElement("p:cSld").with(XMLElement("p:spTree").with(shapeTreeHeader())) + colorMap() +
        XMLElement("p:sldLayoutIdLst")
            .with(XMLElement("p:sldLayoutId").attr("id", "2147483649").attr("r:id", "kvrId1").empty()) +
        XMLElement("p:txStyles")
            .with(XMLElement("p:titleStyle").empty() + XMLElement("p:bodyStyle").empty() +
                  XMLElement("p:otherStyle").empty());
    output.put(masterPart, PPTXXML::envelope("sldMaster", masterBody), ContentType::slideMaster);
    const MarkupNode::Pointer masterRels = output.relationships(masterPart);
    // The master body above already names its layout as `kvrId1`, so this relationship must be the
    // one that receives that id. Keep it ahead of the theme's.
    addRelationship(*masterRels, "slideLayout", "/" + std::string(layoutPart), false, false);
    addRelationship(*masterRels, "theme", "/" + std::string(themePart), false, false);
    output.put(OPCPackage::relationshipPart(masterPart), masterRels->xml());
}

// Every slide has its part name before any is written, so links between
// slides resolve whatever their order. A duplicated or imported slide keeps
// the part its clone record installed.
std::vector<std::string> nameSlideParts(WriterCore& writer) {
    const Presentation& model = writer.presentation;
    std::vector<std::string> slideParts;
    for (std::size_t index = 0; index < model.slides.size(); ++index) {
        const auto clone = model.slideClones.find(model.slides[index].id);
        // The number comes from the position among all slides, clones included. With a clone in
        // second place, the new slides around it become slide1.xml and slide3.xml.
        slideParts.push_back(clone != model.slideClones.end()
                                 ? clone->second.slidePath.str()
                                 : "ppt/slides/slide" + std::to_string(index + 1) + ".xml");
        writer.slidePaths[model.slides[index].id] = CanonicalText(slideParts.back());
    }
    return slideParts;
}

// Writes every slide with its relationship in `rels`; returns the entries of the slide list.
std::string writeNewSlides(WriterCore& writer, const std::vector<std::string>& slideParts, MarkupNode& rels) {
    const Presentation& model = writer.presentation;
    std::string slideList;
    for (std::size_t index = 0; index < model.slides.size(); ++index) {
        Platform::checkCancellation();
        const Slide& slide = model.slides[index];
        if (const auto clone = model.slideClones.find(slide.id); clone != model.slideClones.end()) {
            // Its parts are installed as copied; a copy changed since then has
            // its part patched.
            if (slide != clone->second.baseline) {
                // There is no preserved source here, hence the null storage argument; the clone's
                // baseline is what the slide is compared with and patched from.
                patchSlide(writer, slide, clone->second.baseline, slideParts[index], nullptr, &clone->second);
            }
        } else {
            createSlide(writer, slide, slideParts[index], layoutPart);
        }
        const std::string id = addRelationship(rels, "slide", "/" + slideParts[index], false, false);
        // PresentationML allows slide ids from 256 upward, so the first slide gets 256 and the
        // third 258. `r:id` must be the id just returned, as it is what ties this entry to the
        // slide part.
        slideList += XMLElement("p:sldId").attr("id", std::to_string(256 + index)).attr("r:id", id).empty();
    }
    return slideList;
}

void writePresentationPart(WriterCore& writer, const std::string& masterID, const std::string& slideList,
                           MarkupNode& rels) {
    const Presentation& model = writer.presentation;
    std::string levels;
    for (int level = 1; level <= 9; ++level) levels += defaultTextLevel(level);
    // The schema fixes the order of these children: master list, slide list, slide size, notes
    // size, default text style. A new child has to go in at its proper place.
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
    writer.output.put(presentationPart, PPTXXML::envelope("presentation", presentationBody), ContentType::presentation);
    const MarkupNode::Pointer root = writer.output.parse(presentationPart);
    root->set("firstSlideNum",
              model.firstSlideNumber ? std::optional(std::to_string(*model.firstSlideNumber)) : std::nullopt);
    // This is handed both trees to extend, so it has to run before either of them is stored below.
    registerClonedMasters(writer, *root, rels, false);
    writer.output.put(presentationPart, root->xml());
    // The slide and master relationships added by earlier steps exist only in `rels` until this
    // put.
    writer.output.put(OPCPackage::relationshipPart(presentationPart), rels.xml());
}

// The core properties and the package's relationships to them and to the presentation part.
void writeCoreAndPackageRelationships(OutputPackage& output, const Metadata& metadata) {
    output.put(corePropertiesPart, PPTXXML::core(metadata), ContentType::core);
    // The empty name stands for the package itself, whose relationships lead a consumer to the
    // main part.
    const MarkupNode::Pointer packageRels = output.relationships("");
    addRelationship(*packageRels, "officeDocument", "/" + std::string(presentationPart), false, false);
    // The type is spelled out as a full URI because core properties belong to the package
    // relationship types, not to the office-document ones that the short names stand for.
    addRelationship(*packageRels, std::string(NS::rels) + "/metadata/core-properties",
                    "/" + std::string(corePropertiesPart), false, false);
    output.put(OPCPackage::relationshipPart(""), packageRels->xml());
}

}  // namespace

void createPackage(WriterCore& writer) {
    writeMasterParts(writer.output, writer.presentation.theme);
    const MarkupNode::Pointer rels = writer.output.relationships(presentationPart);
    const std::string masterID = addRelationship(*rels, "slideMaster", "/" + std::string(masterPart), false, false);
    const std::vector<std::string> slideParts = nameSlideParts(writer);
    // Keep this between naming and writing: by now each slide of the model has an entry in
    // `writer.slidePaths`, and no slide has been patched yet.
    resolveCloneLinks(writer);
    const std::string slideList = writeNewSlides(writer, slideParts, *rels);
    // Notes masters are found by content type, after the slides are written, so one that was put
    // while installing clones or writing slides is linked too.
    for (const auto& [name, type] : writer.output.contentTypes()) {
        if (type == ContentType::notesMaster) addRelationship(*rels, "notesMaster", "/" + name, false, false);
    }
    writePresentationPart(writer, masterID, slideList, *rels);
    writeCoreAndPackageRelationships(writer.output, writer.presentation.metadata);
    writer.output.writeContentTypes();
}

}  // namespace SlidePPTX
