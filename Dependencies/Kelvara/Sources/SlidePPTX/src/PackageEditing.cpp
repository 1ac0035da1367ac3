/*
 * Saves an edited presentation over the source copy that the output already holds. The main part
 * and its relationships are parsed once, changed in memory by several steps and put back only if
 * they need it. Slides are matched to the source by id: a match is patched when it differs, a
 * clone is compared with its recorded baseline, and any other slide is created. Deleted slides are
 * worked out while the main part still has its stored slide list, and paths for added slides are
 * fixed before a slide is written.
 */
#include "PackageEditing.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "CloneInstallation.hpp"
#include "MetadataPatching.hpp"
#include "PartTemplates.hpp"
#include "RelationshipWriting.hpp"
#include "SlideCreation.hpp"
#include "SlideDeletion.hpp"
#include "SlidePatching.hpp"
#include "TreeEditing.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

using SlidesByID = std::map<CanonicalText, const Slide*>;

// Order is kept, so comparing two of these lists detects a move as well as an addition or
// deletion: A, B, C against A, C, B counts as changed.
std::vector<CanonicalText> slideIDs(const std::vector<Slide>& slides) {
    std::vector<CanonicalText> ids;
    for (const Slide& slide : slides) ids.push_back(slide.id);
    return ids;
}

// The first number from `candidate` upward whose decimal text is free.
std::string newSlideNumber(std::set<std::string>& used, std::uint64_t& candidate) {
    while (used.contains(std::to_string(candidate))) ++candidate;
    if (candidate > UINT32_MAX) throw SlideError::unsafeEdit("スライドIDの空きがありません");
    // `candidate` stays on the number handed out, and the next search steps past it because it is
    // now in `used`. With 256 and 257 taken, two calls return 258 and then 259.
    used.insert(std::to_string(candidate));
    return std::to_string(candidate);
}

// Added slides get their names first, so links between them resolve.
void nameAddedSlides(WriterCore& writer, const SlidesByID& originals) {
    const Presentation& model = writer.presentation;
    for (const Slide& slide : model.slides) {
        if (originals.contains(slide.id) || model.slideClones.contains(slide.id)) continue;
        const std::string path = writer.output.unique("ppt/slides", "xml");
        writer.slidePaths[slide.id] = CanonicalText(path);
        // Nothing is stored under this path yet, so it is reserved to keep the next `unique` call
        // from returning it again.
        writer.output.reserve(path);
    }
}

// A slide added to a read package goes on its own layout, else on the one
// of the first read slide that names one.
void createAddedSlide(WriterCore& writer, const Preservation& storage, const Slide& slide, const std::string& path,
                      bool strict) {
    if (strict) throw SlideError::unsafeEdit("Strict文書へのスライド追加は未対応です");
    std::optional<CanonicalText> layout = slide.layoutPath;
    for (const Slide& read : storage.originalSlides()) {
        // Once a layout is set the test fails for the remaining slides, so the slide's own layout
        // wins, then the first one in source order.
        if (!layout) layout = read.layoutPath;
    }
    if (!layout || !writer.output.contains(*layout)) {
        throw SlideError::unsafeEdit("追加スライドのレイアウトがありません");
    }
    createSlide(writer, slide, path, layout->str());
}

// Writes every slide the edit reaches, each with its relationship in `rels`;
// returns the entries of the slide list. Read slides keep their numbers;
// copied and added ones take free numbers from 256.
std::string writeEditedSlides(WriterCore& writer, const Preservation& storage, const SlidesByID& originals,
                              MarkupNode& rels, bool strict) {
    const Presentation& model = writer.presentation;
    std::set<std::string> usedNumbers;
    // This goes through the source's slides rather than the model's, so the number of a deleted
    // slide is not handed to a new one.
    for (const Slide& slide : storage.originalSlides()) usedNumbers.insert(slide.id.str());
    std::uint64_t candidate = 256;
    std::string entries;
    for (const Slide& slide : model.slides) {
        Platform::checkCancellation();
        const std::string path = writer.slidePaths.at(slide.id).str();
        std::string number;
        if (const auto original = originals.find(slide.id); original != originals.end()) {
            // An equal slide is left as copied from the source, but it still needs its entry and
            // relationship below.
            if (slide != *original->second) patchSlide(writer, slide, *original->second, path, &storage, nullptr);
            number = slide.id.str();
        } else if (const auto clone = model.slideClones.find(slide.id); clone != model.slideClones.end()) {
            if (slide != clone->second.baseline)
                patchSlide(writer, slide, clone->second.baseline, path, &storage, &clone->second);
            number = newSlideNumber(usedNumbers, candidate);
        } else {
            createAddedSlide(writer, storage, slide, path, strict);
            number = newSlideNumber(usedNumbers, candidate);
        }
        const std::string relationship = addRelationship(rels, "slide", "/" + path, false, strict);
        // Entries are built for the whole model in its order, because `patchMainPart` replaces the
        // list as a unit, and only when the ids or their order changed.
        entries += XMLElement("p:sldId").attr("id", number).attr("r:id", relationship).empty();
    }
    return entries;
}

// Brings the main part's slide list, size, first slide number, master list
// and notes master relationship in line with the model; returns whether the
// part or its relationships changed.
bool patchMainPart(WriterCore& writer, const Preservation& storage, MarkupNode& root, MarkupNode& rels,
                   const std::string& entries, const PartSet& deletedParts, bool strict) {
    const Presentation& model = writer.presentation;
    const bool listChanged = slideIDs(model.slides) != slideIDs(storage.originalSlides());
    if (listChanged) {
        // The slide list follows the master lists, wherever the part had it.
        placeChild(root, "sldIdLst", MarkupNode::fragment("<p:sldIdLst>" + entries + "</p:sldIdLst>", strict),
                   {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"});
        // A deleted slide's id is missing from the model, which makes the lists differ, so a
        // deletion always reaches this branch.
        removeSlideRelationships(rels, deletedParts, storage.mainPart().str());
    }
    if (model.size != storage.originalSize()) {
        if (const MarkupNode::Pointer size = root.child("sldSz")) {
            size->set("cx", PPTXXML::emu(model.size.width));
            size->set("cy", PPTXXML::emu(model.size.height));
        }
    }
    root.set("firstSlideNum",
             model.firstSlideNumber ? std::optional(std::to_string(*model.firstSlideNumber)) : std::nullopt);
    registerClonedMasters(writer, root, rels, strict);
    for (const auto& [name, type] : writer.output.contentTypes()) {
        if (type == ContentType::notesMaster) addRelationship(rels, "notesMaster", "/" + name, false, strict);
    }
    // On false the caller drops its edited trees and the main part stays as copied. Registered
    // content types count as a change because new parts may have needed relationships or master
    // entries here.
    return model.size != storage.originalSize() || listChanged || !writer.output.contentTypes().empty() ||
           model.firstSlideNumber != storage.originalFirstSlideNumber();
}

}  // namespace

void editPackage(WriterCore& writer, const Preservation& storage) {
    const std::string mainPart = storage.mainPart().str();
    const MarkupNode::Pointer root = writer.output.parse(mainPart);
    // The root's namespace decides the variant for the whole save; the flag is passed on so that
    // added markup and relationships match the package.
    const bool strict = root->namespaceURI() == NS::strictP;
    const MarkupNode::Pointer rels = writer.output.relationships(mainPart);

    SlidesByID originals;
    // The map holds pointers, not copies, so the source slides must stay in place until
    // `writeEditedSlides` has finished.
    for (const Slide& slide : storage.originalSlides()) originals[slide.id] = &slide;
    // This needs `root` with the slide list as stored, so it must come before `patchMainPart`
    // replaces that list.
    const PartSet deletedParts = deletedSlideParts(writer, storage, *root);
    nameAddedSlides(writer, originals);
    resolveCloneLinks(writer);
    const std::string entries = writeEditedSlides(writer, storage, originals, *rels, strict);

    if (patchMainPart(writer, storage, *root, *rels, entries, deletedParts, strict)) {
        writer.output.put(mainPart, root->xml());
        writer.output.put(OPCPackage::relationshipPart(mainPart), rels->xml());
    }
    if (writer.presentation.metadata != storage.originalMetadata()) patchMetadata(writer, storage);
    // Tested last, so that a type registered by any step above, the metadata patch included, is
    // still written.
    if (!writer.output.contentTypes().empty()) writer.output.writeContentTypes();
}

}  // namespace SlidePPTX
