/*
 * Finds the read slides that the model no longer holds and makes sure that nothing staying behind
 * leads to them. deletedSlideParts compares slide ids, runs the checks and returns the part paths;
 * removeSlideRelationships then takes that set to cut the main part's links. The checks look at
 * the package as it was read, while the main part is examined through the tree the caller passes
 * in.
 */
#include "SlideDeletion.hpp"

#include <optional>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "PartReferences.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr const char* deletedSlideReferred = "削除スライドを他のパーツが参照しています: ";

// The main part refers to slides outside its slide list too (custom shows,
// for one). Such a reference would dangle once the slide's relationship goes.
void refuseMainPartReferences(const MarkupNode& node, const OPCPackage::Relationships& relationships,
                              const PartSet& deleted, const std::string& mainPart) {
    for (const auto& [key, value] : node.attributes) {
        if (!isRelationshipKey(key)) continue;
        // An id without a relationship, or one whose relationship has no path inside the package,
        // cannot lead to a deleted slide and is passed over.
        const auto found = relationships.find(CanonicalText(value));
        if (found != relationships.end() && found->second.path && deleted.contains(*found->second.path)) {
            throw SlideError::unsafeEdit(deletedSlideReferred + mainPart);
        }
    }
    for (const MarkupNode::Pointer& child : node.children()) {
        // The slide list is skipped because it names each slide by relationship id, so descending
        // into it would refuse every deletion.
        if (child->name() == "sldIdLst" && child->isP()) continue;
        refuseMainPartReferences(*child, relationships, deleted, mainPart);
    }
}

// A deleted slide may not leave a dangling reference behind: no scope of
// unknown meaning outside the deleted slides, and no relationship of a part
// that stays (the main part's slide list aside) may lead to it.
void checkSlideDeletion(const Preservation& storage, const PackageGraph& graph, const std::set<CanonicalText>& ids,
                        const PartSet& deleted, const MarkupNode& root) {
    for (const ReferenceLocation& scope : graph.unresolvedScopes) {
        // A scope inside a deleted slide goes out of use with it. One tied to no slide, or to a
        // slide that stays, might point at the deleted part, so it stops the deletion.
        if (!scope.slideID || !ids.contains(*scope.slideID)) {
            throw SlideError::unsafeEdit("スライド削除に影響する未知参照を判断できません: " + scope.part.str() + " " +
                                         scope.path.str());
        }
    }
    const OPCPackage package(storage.data(), storage.limits());
    // Notes slides of deleted slides are excluded because a notes slide links back to its own
    // slide. The main part is excluded because it links to its slides by design; its markup is
    // searched separately below.
    PartSet excluded = deleted;
    for (const CanonicalText& id : ids) {
        if (const auto notes = storage.notesPaths().find(id); notes != storage.notesPaths().end()) {
            excluded.insert(notes->second);
        }
    }
    excluded.insert(storage.mainPart());
    for (const std::string& entry : storage.archive().paths()) {
        const std::optional<std::string> source = PPTXInventory::relationshipSource(entry);
        if (!source || excluded.contains(CanonicalText(*source))) continue;
        for (const auto& [id, relationship] : package.relationships(*source)) {
            if (relationship.path && deleted.contains(*relationship.path)) {
                throw SlideError::unsafeEdit(deletedSlideReferred + *source);
            }
        }
    }
    refuseMainPartReferences(root, package.relationships(storage.mainPart().str()), deleted, storage.mainPart().str());
}

}  // namespace

PartSet deletedSlideParts(WriterCore& writer, const Preservation& storage, const MarkupNode& root) {
    std::set<CanonicalText> kept;
    for (const Slide& slide : writer.presentation.slides) kept.insert(slide.id);
    std::set<CanonicalText> deletedIDs;
    PartSet deletedParts;
    for (const Slide& slide : storage.originalSlides()) {
        // With slides A, B and C read and A and C still in the model, only B's id and part are
        // collected. Order plays no role, so moving slides deletes nothing.
        if (kept.contains(slide.id)) continue;
        deletedIDs.insert(slide.id);
        if (const auto path = storage.slidePaths().find(slide.id); path != storage.slidePaths().end()) {
            deletedParts.insert(path->second);
        }
    }
    if (!deletedParts.empty()) {
        checkSlideDeletion(storage, writer.inventory(storage), deletedIDs, deletedParts, root);
        writer.warnings.add(SlideWarning::Code::orphanedParts, storage.mainPart(), CanonicalText("sldIdLst"),
                            CanonicalText("削除スライドの未参照パーツを保全のため残します"), std::nullopt, std::nullopt,
                            std::nullopt);
    }
    return deletedParts;
}

void removeSlideRelationships(MarkupNode& rels, const PartSet& deleted, const std::string& mainPart) {
    // Text between the elements is kept. The suffix test accepts the slide type under either the
    // transitional or the strict namespace, while a type ending in "/slideLayout" or
    // "/slideMaster" does not match.
    std::erase_if(rels.content, [&](const MarkupNode::Content& content) {
        const auto* child = std::get_if<MarkupNode::Pointer>(&content);
        if (!child) return false;
        const std::optional<std::string> target = (*child)->attr("Target");
        const std::optional<std::string> type = (*child)->attr("Type");
        if (!target || !type || !type->ends_with("/slide")) return false;
        try {
            return deleted.contains(CanonicalText(OPCPackage::resolve(*target, mainPart)));
        } catch (const SlideError&) {
            return false;  // a target that does not resolve names no deleted slide
        }
    });
}

}  // namespace SlidePPTX
