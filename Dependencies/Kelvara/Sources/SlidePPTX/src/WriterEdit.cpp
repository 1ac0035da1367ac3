// Writing a read presentation by patching its source package: the slide list,
// size and first slide number of the main part, changed and added slides,
// the core properties and the content types. Every other part stays as
// stored in the source archive.
#include <SlidePPTX/PPTXWriter.hpp>

#include <algorithm>
#include <cstdint>
#include <span>

#include <Platform/Tasks.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>
#include <SlidePPTX/PPTXXML.hpp>

#include "TreeEditing.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Matched in edit against the recorded content types to decide whether the main part gets a notes
// master relationship.
constexpr const char* notesMasterType = "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml";
constexpr const char* coreType = "application/vnd.openxmlformats-package.core-properties+xml";
constexpr const char* deletedSlideReferred = "削除スライドを他のパーツが参照しています: ";

using PartSet = std::set<CanonicalText>;

std::vector<CanonicalText> slideIDs(const std::vector<Slide>& slides) {
    std::vector<CanonicalText> ids;
    for (const Slide& slide : slides) ids.push_back(slide.id);
    return ids;
}

// Attribute keys hold the namespace URI, a bar and the local name. Testing for the bar as well
// keeps a longer URI that merely starts the same from matching, and both the transitional and the
// strict relationship namespace count.
bool isRelationshipAttribute(const std::string& key) {
    return key.starts_with(std::string(NS::r) + "|") || key.starts_with(std::string(NS::strictR) + "|");
}

// The main part refers to slides outside its slide list too (custom shows,
// for one). Such a reference would dangle once the slide's relationship goes.
void refuseMainPartReferences(const MarkupNode& node, const OPCPackage::Relationships& relationships,
                              const PartSet& deleted, const std::string& mainPart) {
    for (const auto& [key, value] : node.attributes) {
        if (!isRelationshipAttribute(key)) continue;
        // The attribute value is a relationship id, so it says nothing by itself; it is looked up
        // to get the part path, and ids that are unknown or have no path are passed over.
        const auto found = relationships.find(CanonicalText(value));
        if (found != relationships.end() && found->second.path && deleted.contains(*found->second.path)) {
            throw SlideError::unsafeEdit(deletedSlideReferred + mainPart);
        }
    }
    for (const MarkupNode::Pointer& child : node.children()) {
        // edit rebuilds the slide list from the kept slides, so its entries for deleted slides are
        // no obstacle. An element of the same name outside the presentation namespace is still
        // searched.
        if (child->name() == "sldIdLst" && child->isP()) continue;
        refuseMainPartReferences(*child, relationships, deleted, mainPart);
    }
}

// A deleted slide may not leave a dangling reference behind: no scope of
// unknown meaning outside the deleted slides, and no relationship of a part
// that stays (the main part's slide list aside) may lead to it.
void checkSlideDeletion(const Preservation& storage, const PackageGraph& graph, const std::set<CanonicalText>& ids,
                        const PartSet& deleted, const MarkupNode& root) {
    // A scope that could not be resolved blocks the deletion unless it belongs to one of the
    // deleted slides. A scope tied to no slide at all blocks it too.
    for (const ReferenceLocation& scope : graph.unresolvedScopes) {
        if (!scope.slideID || !ids.contains(*scope.slideID)) {
            throw SlideError::unsafeEdit("スライド削除に影響する未知参照を判断できません: " + scope.part.str() + " " +
                                         scope.path.str());
        }
    }
    const OPCPackage package(storage.data(), storage.limits());
    PartSet excluded = deleted;
    // The notes of a deleted slide normally point back at that slide, so they are excluded
    // together with it and do not block its deletion.
    for (const CanonicalText& id : ids) {
        if (const auto notes = storage.notesPaths().find(id); notes != storage.notesPaths().end()) {
            excluded.insert(notes->second);
        }
    }
    // The main part is expected to have relationships to the deleted slides. It is checked by
    // element instead, at the end, and its relationships are dropped later by
    // removeSlideRelationships.
    excluded.insert(storage.mainPart());
    for (const std::string& entry : storage.archive().paths()) {
        // Entries that are not the relationship part of some source part give no value here and
        // are skipped.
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

// Drops the slide relationships of the main part that lead to deleted slides.
void removeSlideRelationships(MarkupNode& rels, const PartSet& deleted, const std::string& mainPart) {
    std::erase_if(rels.content, [&](const MarkupNode::Content& content) {
        const auto* child = std::get_if<MarkupNode::Pointer>(&content);
        if (!child) return false;
        const std::optional<std::string> target = (*child)->attr("Target");
        const std::optional<std::string> type = (*child)->attr("Type");
        // The suffix test accepts both the transitional and the strict type URI, while types
        // ending in slideLayout or slideMaster do not match and stay.
        if (!target || !type || !type->ends_with("/slide")) return false;
        try {
            return deleted.contains(CanonicalText(OPCPackage::resolve(*target, mainPart)));
        } catch (const SlideError&) {
            return false;  // a target that does not resolve names no deleted slide
        }
    });
}

// The first number from `candidate` upward whose decimal text is free.
std::string newSlideNumber(std::set<std::string>& used, std::uint64_t& candidate) {
    while (used.contains(std::to_string(candidate))) ++candidate;
    if (candidate > UINT32_MAX) throw SlideError::unsafeEdit("スライドIDの空きがありません");
    // The candidate is left on the number just handed out, and the next call steps past it because
    // it is now in the set. With 256 and 257 used, the first call gives 258 and the second 259.
    used.insert(std::to_string(candidate));
    return std::to_string(candidate);
}

}  // namespace

// Works in stages that depend on each other: find and check deletions, name the added slides,
// write or patch each slide while collecting its list entry, then patch the main part, the
// metadata and finally the content types. The main part is changed in memory throughout and put
// into the output only if something in it had to change.
void PPTXWriter::edit(const Preservation& storage) {
    const Presentation& model = presentation_;
    const std::string mainPart = storage.mainPart().str();
    const MarkupNode::Pointer root = parse(mainPart);
    const bool strict = root->namespaceURI() == NS::strictP;
    const MarkupNode::Pointer rels = relationships(mainPart);

    std::map<CanonicalText, const Slide*> originals;
    for (const Slide& slide : storage.originalSlides()) originals[slide.id] = &slide;
    std::set<CanonicalText> kept;
    for (const Slide& slide : model.slides) kept.insert(slide.id);
    std::set<CanonicalText> deletedIDs;
    PartSet deletedParts;
    for (const Slide& slide : storage.originalSlides()) {
        if (kept.contains(slide.id)) continue;
        deletedIDs.insert(slide.id);
        // The deleted part's path comes from the source package, since the model no longer has the
        // slide.
        if (const auto path = storage.slidePaths().find(slide.id); path != storage.slidePaths().end()) {
            deletedParts.insert(path->second);
        }
    }
    if (!deletedParts.empty()) {
        checkSlideDeletion(storage, inventory(storage), deletedIDs, deletedParts, *root);
        warnings_.add(SlideWarning::Code::orphanedParts, storage.mainPart(), CanonicalText("sldIdLst"),
                      CanonicalText("削除スライドの未参照パーツを保全のため残します"), std::nullopt, std::nullopt,
                      std::nullopt);
    }

    // Added slides get their names first, so links between them resolve.
    const auto isAdded = [&](const Slide& slide) {
        // A slide is an original, a clone or an added one, and the loop further down branches in
        // that same order. Only added slides need a name here.
        return !originals.contains(slide.id) && !model.slideClones.contains(slide.id);
    };
    for (const Slide& slide : model.slides) {
        if (!isAdded(slide)) continue;
        const std::string path = unique("ppt/slides", "xml");
        slidePaths_[slide.id] = CanonicalText(path);
        output_.reserve(path);
    }
    resolveCloneLinks();

    // Seeded with all original ids, deleted ones included, so a new slide never takes over the
    // number of a slide that was just removed.
    std::set<std::string> usedNumbers;
    for (const Slide& slide : storage.originalSlides()) usedNumbers.insert(slide.id.str());
    // PresentationML requires slide ids of at least 256.
    std::uint64_t candidate = 256;
    std::string entries;
    for (const Slide& slide : model.slides) {
        Platform::checkCancellation();
        const std::string path = slidePaths_.at(slide.id).str();
        std::string number;
        // For a slide read from the source, the model id is also its number in the slide list, so
        // it is written back as it is. The slide is patched only if it differs from what was read.
        if (const auto original = originals.find(slide.id); original != originals.end()) {
            if (slide != *original->second) patchSlide(slide, *original->second, path, &storage, nullptr);
            number = slide.id.str();
        } else if (const auto clone = model.slideClones.find(slide.id); clone != model.slideClones.end()) {
            // A clone is compared with its own baseline, not with an original slide, so an
            // untouched clone needs no patch. It still needs a fresh number, because its model id
            // is not one from the source list.
            if (slide != clone->second.baseline)
                patchSlide(slide, clone->second.baseline, path, &storage, &clone->second);
            number = newSlideNumber(usedNumbers, candidate);
        } else {
            if (strict) throw SlideError::unsafeEdit("Strict文書へのスライド追加は未対応です");
            // The slide's own layout wins; otherwise the first original slide that has one
            // supplies it. If the first original has no layout and the second does, the second
            // one's is used, and later slides no longer change it.
            std::optional<CanonicalText> layout = slide.layoutPath;
            for (const Slide& read : storage.originalSlides()) {
                if (!layout) layout = read.layoutPath;
            }
            if (!layout || !output_.contains(*layout)) {
                throw SlideError::unsafeEdit("追加スライドのレイアウトがありません");
            }
            slideXML(slide, path, layout->str());
            number = newSlideNumber(usedNumbers, candidate);
        }
        // Runs for every slide in model order, so the collected entries give the new slide order.
        // They are used below only if the list changed.
        const std::string relationship = addRelationship(*rels, "slide", "/" + path, false, strict);
        entries += XMLElement("p:sldId").attr("id", number).attr("r:id", relationship).empty();
    }

    // The comparison includes order, so moving a slide counts as a change just as adding or
    // deleting one does.
    const bool listChanged = slideIDs(model.slides) != slideIDs(storage.originalSlides());
    if (listChanged) {
        // The slide list follows the master lists, wherever the part had it.
        placeChild(*root, "sldIdLst", MarkupNode::fragment("<p:sldIdLst>" + entries + "</p:sldIdLst>", strict),
                   {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"});
        removeSlideRelationships(*rels, deletedParts, mainPart);
    }
    if (model.size != storage.originalSize()) {
        if (const MarkupNode::Pointer size = root->child("sldSz")) {
            size->set("cx", PPTXXML::emu(model.size.width));
            size->set("cy", PPTXXML::emu(model.size.height));
        }
    }
    root->set("firstSlideNum",
              model.firstSlideNumber ? std::optional(std::to_string(*model.firstSlideNumber)) : std::nullopt);
    registerClonedMasters(*root, *rels, strict);
    // A notes master among the recorded content types must be reachable from the main part, so it
    // gets a relationship there.
    for (const auto& [name, type] : output_.contentTypes()) {
        if (type == notesMasterType) addRelationship(*rels, "notesMaster", "/" + name, false, strict);
    }

    // Recorded content types count as a change because the steps above may have added
    // relationships for the parts they belong to. This is evaluated before patchMetadata, so a
    // newly created core part alone does not cause the main part to be rewritten.
    const bool mainUnchanged = model.size == storage.originalSize() && !listChanged && output_.contentTypes().empty() &&
                               model.firstSlideNumber == storage.originalFirstSlideNumber();
    if (!mainUnchanged) {
        put(mainPart, root->xml());
        put(OPCPackage::relationshipPart(mainPart), rels->xml());
    }
    if (model.metadata != storage.originalMetadata()) patchMetadata(storage);
    // Must stay after patchMetadata, which may put a new core properties part with a content type
    // of its own.
    if (!output_.contentTypes().empty()) output_.writeContentTypes();
}

// Finds the core properties part through the package's root relationships, not by a fixed path. If
// there is none, a whole new part is written and linked; otherwise only the five fields below are
// edited and the part's other elements stay.
void PPTXWriter::patchMetadata(const Preservation& storage) {
    const Metadata& metadata = presentation_.metadata;
    const OPCPackage package(storage.data(), storage.limits());
    std::optional<std::string> corePart;
    for (const auto& [id, relationship] : package.relationships("")) {
        // The type is compared by its short name here, whereas the relationship added below is
        // given the full type URI.
        if (relationship.type == CanonicalText("core-properties") && relationship.path) {
            corePart = relationship.path->str();
            break;
        }
    }

    if (!corePart) {
        const std::string part = unique("docProps", "xml");
        put(part, PPTXXML::core(metadata), coreType);
        const MarkupNode::Pointer packageRels = relationships("");
        addRelationship(*packageRels, std::string(NS::rels) + "/metadata/core-properties", "/" + part, false, false);
        put(OPCPackage::relationshipPart(""), packageRels->xml());
        return;
    }

    const MarkupNode::Pointer root = parse(*corePart);
    const std::array<std::tuple<const char*, const std::optional<CanonicalText>*, std::string_view>, 5> fields = {{
        {"title", &metadata.title, NS::dc},
        {"subject", &metadata.subject, NS::dc},
        {"creator", &metadata.creator, NS::dc},
        {"description", &metadata.description, NS::dc},
        {"keywords", &metadata.keywords, NS::core},
    }};
    // Each field takes one of four paths: replace the text, remove the element, add it, or do
    // nothing when it is absent on both sides. The pointers in the table are never null; it is the
    // optional behind each that may be empty.
    for (const auto& [name, value, ns] : fields) {
        const MarkupNode::Pointer existing = root->child(name, ns);
        if (existing && *value) {
            existing->content = {value->value().str()};
        } else if (existing) {
            // Compares node identity, not names, so exactly the element found above is removed.
            std::erase_if(root->content, [&](const MarkupNode::Content& content) {
                const auto* child = std::get_if<MarkupNode::Pointer>(&content);
                return child && *child == existing;
            });
        } else if (*value) {
            // The fragment declares its own prefix, so it does not depend on which prefixes the
            // source part binds. The value must be escaped because this text is parsed as XML on
            // the next step; a bare ampersand in a title would break it.
            const std::string xml = std::string("<kv:") + name + " xmlns:kv=\"" + std::string(ns) + "\">" +
                                    escapeXML(value->value().str()) + "</kv:" + name + ">";
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(xml.data());
            root->content.emplace_back(MarkupNode::parse(std::span(bytes, xml.size()), *corePart, PackageLimits{}));
        }
    }
    put(*corePart, root->xml());
}

}  // namespace SlidePPTX
