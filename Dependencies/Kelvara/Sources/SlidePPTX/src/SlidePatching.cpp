/*
 * Applies the differences between a slide and its original to the markup the slide already has, so
 * that content the model does not cover can remain. patchSlide parses the slide and its
 * relationships once, hands those trees to the background, element and notes steps, and puts both
 * back at the end. Changes the writer cannot express, and deletions that might strand a reference,
 * are checked before the elements are patched. Where a clone is given, its own reference graph and
 * notes path come before those of the read package.
 */
#include "SlidePatching.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "ElementPatching.hpp"
#include "NotesCreation.hpp"
#include "RelationshipWriting.hpp"
#include "TreeEditing.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Children of groups are included at every depth, so an element moved into or out of a group still
// counts as present.
void collectIDs(const std::vector<Element>& elements, std::set<CanonicalText>& ids) {
    for (const Element& element : elements) {
        ids.insert(element.id);
        collectIDs(element.children, ids);
    }
}

// The writer cannot carry a change to what the slide inherits or to the parts
// of it the model only reads, so one must be refused rather than dropped.
void refuseReadOnlyChanges(const Slide& slide, const Slide& original) {
    // These are comparisons with the original, not tests for presence, so a slide that merely has
    // a transition or an inherited colour map can still be edited.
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
}

void patchBackground(WriterCore& writer, const Slide& slide, const Slide& original, MarkupNode& slideData,
                     const std::string& path, bool strict) {
    // The old fill is tested as well as the new one, because replacing the whole bg element
    // discards whatever the old one held.
    if (!writableFill(slide.background) || !writableFill(original.background)) {
        throw SlideError::unsafeEdit("追加の背景塗りを変更できません");
    }
    MarkupNode::Pointer background;
    if (slide.background) {
        background = MarkupNode::fragment(
            "<p:bg><p:bgPr>" + PPTXXML::fill(slide.background) + "<a:effectLst/></p:bgPr></p:bg>", strict);
    }
    slideData.replace("bg", background, true);
    if (!original.background && slideData.child("bg")) {
        writer.warning(path, "bg", "背景の継承参照を新しい塗りへ置換しました");
    }
}

// Elements the model dropped may not leave a reference to them behind.
void checkElementDeletions(WriterCore& writer, const Slide& slide, const Slide& original, const std::string& path,
                           const Preservation* storage, const SlideClone* clone) {
    std::set<CanonicalText> before;
    std::set<CanonicalText> after;
    collectIDs(original.elements, before);
    collectIDs(slide.elements, after);
    std::set<CanonicalText> removed;
    // set_difference needs sorted input, which std::set provides. If group 5 with child 6 is
    // dissolved and 6 stays at the top level, before is {5, 6}, after is {6}, and only 5 counts as
    // removed.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(removed, removed.end()));
    if (removed.empty()) return;
    // A clone is checked against the graph it carries, otherwise the read package's inventory is
    // used. With neither there is nothing to check the deletion against, so it is refused.
    if (clone) {
        PPTXInventory::validateDeletion(clone->graph, path, removed);
    } else if (!storage) {
        throw SlideError::unsafeEdit("削除参照の原本がありません");
    } else {
        PPTXInventory::validateDeletion(writer.inventory(*storage), path, removed);
    }
}

// The notes slide the slide already has: the clone's, else the read package's.
std::optional<std::string> existingNotesPath(const Slide& slide, const Preservation* storage, const SlideClone* clone) {
    if (clone && clone->notesPath) return clone->notesPath->str();
    if (storage) {
        if (const auto found = storage->notesPaths().find(slide.id); found != storage->notesPaths().end()) {
            return found->second.str();
        }
    }
    return std::nullopt;
}

// Rewrites the text of the one body placeholder of an existing notes slide.
void rewriteNotes(WriterCore& writer, const Slide& slide, const std::string& notesPath, bool strict) {
    const MarkupNode::Pointer notes = writer.output.parse(notesPath);
    const MarkupNode::Pointer notesRels = writer.output.relationships(notesPath);
    std::vector<MarkupNode::Pointer> bodies;
    const MarkupNode::Pointer notesData = notes->child("cSld");
    const MarkupNode::Pointer shapes = notesData ? notesData->child("spTree") : nullptr;
    for (const MarkupNode::Pointer& shape : shapes ? shapes->named("sp") : std::vector<MarkupNode::Pointer>{}) {
        const MarkupNode::Pointer ph = placeholderOf(*shape);
        if (ph && ph->attr("type") == std::optional<std::string>("body")) bodies.push_back(shape);
    }
    // The model holds a single notes body, so there must be exactly one shape to put it in. No
    // body placeholder is refused just like two of them.
    if (bodies.size() != 1) throw SlideError::unsafeEdit("複数のノート領域は編集できません");
    // Notes cleared in the model are written as an empty body, and the notes part itself stays.
    // Links in the text receive their ids from the notes slide's relationships, not the slide's,
    // which is why those are stored again after the text has been built.
    const std::string text = PPTXXML::text(slide.notes.value_or(TextBody{}), true,
                                           [&](const Link& link) { return linkID(writer, link, *notesRels, strict); });
    placeChild(*bodies.front(), "txBody", MarkupNode::fragment(text, strict), beforeTextBody);
    writer.output.put(notesPath, notes->xml());
    writer.output.put(OPCPackage::relationshipPart(notesPath), notesRels->xml());
    writer.warnings.add(SlideWarning::Code::rewrittenContent, CanonicalText(notesPath), CanonicalText("txBody"),
                        CanonicalText("ノート文字領域を再構成しました"), std::nullopt, slide.id, std::nullopt);
}

void patchNotes(WriterCore& writer, const Slide& slide, const std::string& path, MarkupNode& rels,
                const Preservation* storage, const SlideClone* clone, bool strict) {
    // Unset notes in a document read without them do not mean that the slide has none. Writing an
    // edit would overwrite text the model never saw.
    const bool omitted = clone ? clone->notesOmitted : storage && storage->notesOmitted();
    if (omitted) throw SlideError::unsafeEdit("ノート省略で読んだ文書のノートを編集できません");
    if (const std::optional<std::string> notesPath = existingNotesPath(slide, storage, clone)) {
        rewriteNotes(writer, slide, *notesPath, strict);
    } else if (slide.notes) {
        // Only adding a notes slide is refused for a Strict document; one that already exists was
        // handled by the branch above. The new link goes into the slide's relationship tree, which
        // patchSlide stores after this returns.
        if (strict) throw SlideError::unsafeEdit("Strict文書へのノート追加は未対応です");
        const std::string notes = newNotes(writer, *slide.notes, path);
        addRelationship(rels, "notesSlide", "/" + notes, false, false);
    }
}

}  // namespace

void patchSlide(WriterCore& writer, const Slide& slide, const Slide& original, const std::string& path,
                const Preservation* storage, const SlideClone* clone) {
    const MarkupNode::Pointer root = writer.output.parse(path);
    const MarkupNode::Pointer rels = writer.output.relationships(path);
    // The slide's own root namespace decides this, and the flag goes to every step that creates
    // markup or links so that they can match the existing document.
    const bool strict = root->namespaceURI() == NS::strictP;
    const MarkupNode::Pointer slideData = root->child("cSld");
    const MarkupNode::Pointer tree = slideData ? slideData->child("spTree") : nullptr;
    if (!tree) throw SlideError::corruptedPackage("スライド構造が不正です");

    // Both attributes are set on every patch, changed or not. An empty name and a visible slide
    // pass no value instead of an empty string or "1".
    slideData->set("name", slide.name.empty() ? std::nullopt : std::optional(slide.name.str()));
    root->set("show", slide.isHidden ? std::optional<std::string>("0") : std::nullopt);
    refuseReadOnlyChanges(slide, original);
    if (slide.background != original.background) patchBackground(writer, slide, original, *slideData, path, strict);
    checkElementDeletions(writer, slide, original, path, storage, clone);

    // Every cNvPr below the tree is counted, including those inside groups, so new elements can
    // avoid them. The ids are gathered before patching, so those of elements about to be dropped
    // are still taken: a tree with 2 and 7 gives {1, 2, 7}.
    std::set<std::string> ids = {"1"};
    for (const MarkupNode::Pointer& identity : tree->descendants("cNvPr")) {
        if (const std::optional<std::string> id = identity->attr("id")) ids.insert(*id);
    }
    patchElements(writer, slide.elements, original.elements, *tree, path, *rels, strict, ids);
    if (slide.notes != original.notes) patchNotes(writer, slide, path, *rels, storage, clone, strict);

    // Storing waits until here because the element and notes steps work on these same trees; put
    // any earlier, the parts would lack their changes.
    writer.output.put(path, root->xml());
    writer.output.put(OPCPackage::relationshipPart(path), rels->xml());
}

}  // namespace SlidePPTX
