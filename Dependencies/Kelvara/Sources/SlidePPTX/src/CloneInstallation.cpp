/*
 * Moves the slide clone records of a presentation into a writer's output and then mends what
 * depends on names and ids. installClones goes first: it puts the parts and content types in
 * place, which the other functions read back, and fills slidePaths, where resolveCloneLinks looks
 * up the part of a linked slide. registerClonedMasters edits trees that its caller stores.
 * normalizeClonedLayoutIDs reads master ids from the stored presentation part, so it sees new
 * masters once that part is written.
 */
#include "CloneInstallation.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "PartTemplates.hpp"
#include "PresentationQueries.hpp"
#include "RelationshipWriting.hpp"
#include "UnsignedDecimal.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// The PresentationML schema starts master and layout ids at 2^31, so ids are handed out from here
// up to UINT32_MAX.
constexpr std::uint32_t firstMasterOrLayoutID = 2147483648u;

// Compares the ending of the content type, whatever comes before it.
bool isSlideMasterType(std::string_view type) {
    return type.ends_with("slideMaster+xml");
}

// The smallest number from `start` on that is not in `used`.
std::optional<std::uint32_t> freeID(std::uint32_t start, const std::set<std::uint32_t>& used) {
    // The counter has 64 bits so that it can pass UINT32_MAX and end the loop; a 32-bit one would
    // wrap to 0 and run on. With 2147483648 and 2147483649 used, a start of 2147483648 gives
    // 2147483650.
    for (std::uint64_t candidate = start; candidate <= UINT32_MAX; ++candidate) {
        if (!used.contains(static_cast<std::uint32_t>(candidate))) return static_cast<std::uint32_t>(candidate);
    }
    return std::nullopt;
}

// Nodes with no id, or with one that does not read as a 32-bit decimal, add nothing.
void addIDs(const std::vector<MarkupNode::Pointer>& nodes, std::set<std::uint32_t>& used) {
    for (const MarkupNode::Pointer& node : nodes) {
        if (const auto value = node->attr("id")) {
            if (const auto id = unsignedDecimal32(*value)) used.insert(*id);
        }
    }
}

// Every clone record counts here, also one whose slide is no longer shown, because installClones
// writes the parts of those as well.
std::set<std::string> copiedMasters(const WriterCore& writer) {
    std::set<std::string> result;
    for (const auto& [slideID, clone] : writer.presentation.slideClones) {
        for (const auto& [path, type] : clone.contentTypes) {
            if (isSlideMasterType(type.str())) result.insert(path.str());
        }
    }
    return result;
}

// The layout ids listed by the output's masters other than copied ones.
std::set<std::uint32_t> layoutIDsOfOtherMasters(const WriterCore& writer) {
    // The ids of copied masters' layouts are left out because normalizeClonedLayoutIDs replaces
    // them; counting them would block numbers that are about to be given up.
    const std::set<std::string> copied = copiedMasters(writer);
    std::set<std::string> others;
    // Masters are gathered both from the model's package parts and from the content types of the
    // output; the set merges those found twice.
    for (const PackagePart& part : writer.presentation.packageParts()) {
        if (part.contentType && isSlideMasterType(part.contentType->str())) others.insert(part.path.str());
    }
    for (const auto& [path, type] : writer.output.contentTypes()) {
        if (isSlideMasterType(type)) others.insert(path);
    }
    std::set<std::uint32_t> used;
    for (const std::string& master : others) {
        if (copied.contains(master)) continue;
        addIDs(writer.output.parse(master)->descendants("sldLayoutId"), used);
    }
    return used;
}

}  // namespace

void installClones(WriterCore& writer) {
    for (const auto& [slideID, clone] : writer.presentation.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            // Equal bytes under one name pass and are simply put again; different bytes would
            // silently replace a part that something else relies on, so they stop the write.
            const Bytes* existing = writer.output.written(path);
            if (existing && *existing != *bytes) throw SlideError::unsafeEdit("取り込みpartのパスが衝突しました");
            writer.output.put(path, *bytes);
        }
        for (const auto& [path, type] : clone.contentTypes) writer.output.addContentType(path.str(), type.str());
        // resolveCloneLinks finds the slide's part through this entry, even when the slide itself
        // is gone from the presentation.
        writer.slidePaths[slideID] = clone.slidePath;
    }
}

void resolveCloneLinks(WriterCore& writer) {
    for (const auto& [slideID, clone] : writer.presentation.slideClones) {
        // A clone whose slide is gone may keep links to slides that are gone too. Its parts are
        // still in the output, so even then each link needs a target part, which the lookup below
        // demands.
        const bool live = holdsSlide(writer.presentation, slideID);
        for (const CloneSlideLink& link : clone.links) {
            if (live && !holdsSlide(writer.presentation, link.slideID)) {
                throw SlideError::unsafeEdit("取り込みスライドのリンク先が削除されています");
            }
            const auto target = writer.slidePaths.find(link.slideID);
            if (target == writer.slidePaths.end())
                throw SlideError::unsafeEdit("取り込みスライドのリンク先がありません");
            // For a target written to ppt/slides/slide3.xml and a recorded fragment "#a", the
            // entry ends up as "/ppt/slides/slide3.xml#a".
            const MarkupNode::Pointer rels = writer.output.relationships(link.part.str());
            const auto children = rels->children();
            const auto entry = std::find_if(children.begin(), children.end(), [&](const MarkupNode::Pointer& child) {
                return child->attr("Id") == std::optional<std::string>(link.relationshipID.str());
            });
            if (entry == children.end()) {
                throw SlideError::invalidRelationship(link.part.str(), "取り込みリンクがありません");
            }
            (*entry)->set("Target", OPCPackage::uri("/" + target->second.str()) + link.fragment.str());
            // Stored after each link, because the next link, perhaps from the same part, asks the
            // output for its tree again.
            writer.output.put(OPCPackage::relationshipPart(link.part.str()), rels->xml());
        }
    }
}

// A new master may take an id that a copied layout still carries, since those are not in the used
// set; normalizeClonedLayoutIDs has to run afterwards to move such layouts away.
void registerClonedMasters(const WriterCore& writer, MarkupNode& root, MarkupNode& rels, bool strict) {
    std::vector<std::string> masters;  // ascending, as the map keeps them
    for (const auto& [path, type] : writer.output.contentTypes()) {
        if (type == ContentType::slideMaster) masters.push_back(path);
    }
    if (masters.empty()) return;
    MarkupNode::Pointer list = root.child("sldMasterIdLst");
    if (!list) {
        list = MarkupNode::fragment(XMLElement("p:sldMasterIdLst").empty(), strict);
        root.replace("sldMasterIdLst", list, true);
    }
    // Master and layout ids are drawn from one set: office suites repair a
    // package in which a master and a layout share an id.
    std::set<std::uint32_t> used = layoutIDsOfOtherMasters(writer);
    // Ids already in the list are reserved before any new one is drawn.
    addIDs(list->children(), used);
    for (const std::string& master : masters) {
        const std::string rid = addRelationship(rels, "slideMaster", "/" + master, false, strict);
        const auto children = list->children();
        if (std::any_of(children.begin(), children.end(),
                        [&](const MarkupNode::Pointer& child) { return child->rel("id") == rid; })) {
            // This master is listed already and keeps its id.
            continue;
        }
        const std::optional<std::uint32_t> id = freeID(firstMasterOrLayoutID, used);
        if (!id) throw SlideError::limitExceeded("スライドマスターID");
        // Reserved at once so that the next master draws another: two new masters with nothing
        // used get 2147483648 and 2147483649.
        used.insert(*id);
        list->content.emplace_back(MarkupNode::fragment(
            XMLElement("p:sldMasterId").attr("id", std::to_string(*id)).attr("r:id", rid).empty(), strict));
    }
}

void validateCloneDependencies(const WriterCore& writer) {
    for (const auto& [slideID, clone] : writer.presentation.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            if (!path.str().ends_with(".rels")) continue;
            const MarkupNode::Pointer root = writer.output.parse(path.str());
            // Targets may be relative, so they are resolved against the part that owns the
            // relationships, not against the .rels part.
            const std::optional<std::string> source = PPTXInventory::relationshipSource(path.str());
            if (!source) throw SlideError::invalidRelationship(path.str(), "取り込みrelationshipの位置が不正です");
            for (const MarkupNode::Pointer& child : root->children()) {
                // External targets lie outside the package and have no part to look for.
                if (child->attr("TargetMode") == std::optional<std::string>("External")) continue;
                const std::optional<std::string> target = child->attr("Target");
                if (!target || !writer.output.contains(CanonicalText(OPCPackage::resolve(*target, *source)))) {
                    throw SlideError::invalidRelationship(*source, "取り込み依存先がありません");
                }
            }
        }
    }
}

void normalizeClonedLayoutIDs(WriterCore& writer) {
    const std::set<std::string> copied = copiedMasters(writer);
    if (copied.empty()) return;
    std::set<std::uint32_t> used = layoutIDsOfOtherMasters(writer);
    const std::string mainPart =
        writer.presentation.storage ? writer.presentation.storage->mainPart().str() : presentationPart;
    // The master ids are taken from the presentation part as it stands in the output, so it must
    // already hold the masters added by registerClonedMasters for their ids to be avoided.
    if (writer.output.contains(CanonicalText(mainPart))) {
        if (const MarkupNode::Pointer list = writer.output.parse(mainPart)->child("sldMasterIdLst")) {
            addIDs(list->children(), used);
        }
    }
    // The search resumes at the last id given rather than at the start; that id is in the used
    // set, so the next layout gets a higher one. With 2147483648 used, two layouts get 2147483649
    // and 2147483650.
    std::uint32_t running = firstMasterOrLayoutID;
    for (const std::string& master : copied) {
        const MarkupNode::Pointer root = writer.output.parse(master);
        for (const MarkupNode::Pointer& layout : root->descendants("sldLayoutId")) {
            const std::optional<std::uint32_t> id = freeID(running, used);
            if (!id) throw SlideError::limitExceeded("スライドレイアウトID");
            running = *id;
            used.insert(*id);
            layout->set("id", std::to_string(*id));
        }
        writer.output.put(master, root->xml());
    }
}

}  // namespace SlidePPTX
