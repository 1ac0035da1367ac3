// Installing duplicated and imported slides: the parts their clone records
// carry go into the output, their links to other slides are aimed at the
// parts those slides are written to, copied masters are listed in the
// presentation part, and the layouts of copied masters get ids no other
// master or layout uses.
#include <SlidePPTX/PPTXWriter.hpp>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXInventory.hpp>

#include "UnsignedDecimal.hpp"
#include "XMLWriting.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

constexpr std::string_view slideMasterType =
    "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
constexpr std::uint32_t firstMasterOrLayoutID = 2147483648u;

bool isSlideMasterType(std::string_view type) {
    return type.ends_with("slideMaster+xml");
}

// The smallest number from `start` on that is not in `used`.
std::optional<std::uint32_t> freeID(std::uint32_t start, const std::set<std::uint32_t>& used) {
    for (std::uint64_t candidate = start; candidate <= UINT32_MAX; ++candidate) {
        if (!used.contains(static_cast<std::uint32_t>(candidate))) return static_cast<std::uint32_t>(candidate);
    }
    return std::nullopt;
}

void addIDs(const std::vector<MarkupNode::Pointer>& nodes, std::set<std::uint32_t>& used) {
    for (const MarkupNode::Pointer& node : nodes) {
        if (const auto value = node->attr("id")) {
            if (const auto id = unsignedDecimal32(*value)) used.insert(*id);
        }
    }
}

}  // namespace

void PPTXWriter::installClones() {
    for (const auto& [slideID, clone] : presentation_.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            const Bytes* existing = output_.written(path);
            if (existing && *existing != *bytes) throw SlideError::unsafeEdit("取り込みpartのパスが衝突しました");
            output_.put(path, *bytes);
        }
        for (const auto& [path, type] : clone.contentTypes) output_.addContentType(path.str(), type.str());
        slidePaths_[slideID] = clone.slidePath;
    }
}

void PPTXWriter::resolveCloneLinks() {
    for (const auto& [slideID, clone] : presentation_.slideClones) {
        const bool live = holdsSlide(slideID);
        for (const CloneSlideLink& link : clone.links) {
            if (live && !holdsSlide(link.slideID)) {
                throw SlideError::unsafeEdit("取り込みスライドのリンク先が削除されています");
            }
            const auto target = slidePaths_.find(link.slideID);
            if (target == slidePaths_.end()) throw SlideError::unsafeEdit("取り込みスライドのリンク先がありません");
            const MarkupNode::Pointer rels = relationships(link.part.str());
            const auto children = rels->children();
            const auto entry = std::find_if(children.begin(), children.end(), [&](const MarkupNode::Pointer& child) {
                return child->attr("Id") == std::optional<std::string>(link.relationshipID.str());
            });
            if (entry == children.end()) {
                throw SlideError::invalidRelationship(link.part.str(), "取り込みリンクがありません");
            }
            (*entry)->set("Target", OPCPackage::uri("/" + target->second.str()) + link.fragment.str());
            put(OPCPackage::relationshipPart(link.part.str()), rels->xml());
        }
    }
}

void PPTXWriter::registerClonedMasters(MarkupNode& root, MarkupNode& rels, bool strict) {
    std::vector<std::string> masters;  // ascending, as the map keeps them
    for (const auto& [path, type] : output_.contentTypes()) {
        if (type == slideMasterType) masters.push_back(path);
    }
    if (masters.empty()) return;
    MarkupNode::Pointer list = root.child("sldMasterIdLst");
    if (!list) {
        list = MarkupNode::fragment(XMLElement("p:sldMasterIdLst").empty(), strict);
        root.replace("sldMasterIdLst", list, true);
    }
    // Master and layout ids are drawn from one set: office suites repair a
    // package in which a master and a layout share an id.
    std::set<std::uint32_t> used = layoutIDsOfOtherMasters();
    addIDs(list->children(), used);
    for (const std::string& master : masters) {
        const std::string rid = addRelationship(rels, "slideMaster", "/" + master, false, strict);
        const auto children = list->children();
        if (std::any_of(children.begin(), children.end(),
                        [&](const MarkupNode::Pointer& child) { return child->rel("id") == rid; })) {
            continue;
        }
        const std::optional<std::uint32_t> id = freeID(firstMasterOrLayoutID, used);
        if (!id) throw SlideError::limitExceeded("スライドマスターID");
        used.insert(*id);
        list->content.emplace_back(MarkupNode::fragment(
            XMLElement("p:sldMasterId").attr("id", std::to_string(*id)).attr("r:id", rid).empty(), strict));
    }
}

void PPTXWriter::validateCloneDependencies() const {
    for (const auto& [slideID, clone] : presentation_.slideClones) {
        for (const auto& [path, bytes] : clone.parts) {
            if (!path.str().ends_with(".rels")) continue;
            const MarkupNode::Pointer root = outputPart(path.str());
            const std::optional<std::string> source = PPTXInventory::relationshipSource(path.str());
            if (!source) throw SlideError::invalidRelationship(path.str(), "取り込みrelationshipの位置が不正です");
            for (const MarkupNode::Pointer& child : root->children()) {
                if (child->attr("TargetMode") == std::optional<std::string>("External")) continue;
                const std::optional<std::string> target = child->attr("Target");
                if (!target || !output_.contains(CanonicalText(OPCPackage::resolve(*target, *source)))) {
                    throw SlideError::invalidRelationship(*source, "取り込み依存先がありません");
                }
            }
        }
    }
}

void PPTXWriter::normalizeClonedLayoutIDs() {
    const std::set<std::string> copied = copiedMasters();
    if (copied.empty()) return;
    std::set<std::uint32_t> used = layoutIDsOfOtherMasters();
    const std::string mainPart =
        presentation_.storage ? presentation_.storage->mainPart().str() : "ppt/presentation.xml";
    if (output_.contains(CanonicalText(mainPart))) {
        if (const MarkupNode::Pointer list = outputPart(mainPart)->child("sldMasterIdLst")) {
            addIDs(list->children(), used);
        }
    }
    std::uint32_t running = firstMasterOrLayoutID;
    for (const std::string& master : copied) {
        const MarkupNode::Pointer root = parse(master);
        for (const MarkupNode::Pointer& layout : root->descendants("sldLayoutId")) {
            const std::optional<std::uint32_t> id = freeID(running, used);
            if (!id) throw SlideError::limitExceeded("スライドレイアウトID");
            running = *id;
            used.insert(*id);
            layout->set("id", std::to_string(*id));
        }
        put(master, root->xml());
    }
}

bool PPTXWriter::holdsSlide(const CanonicalText& id) const {
    return std::any_of(presentation_.slides.begin(), presentation_.slides.end(),
                       [&](const Slide& slide) { return slide.id == id; });
}

MarkupNode::Pointer PPTXWriter::outputPart(const std::string& name) const {
    if (!output_.contains(CanonicalText(name))) throw SlideError::missingPart(name);
    return parse(name);
}

std::set<std::string> PPTXWriter::copiedMasters() const {
    std::set<std::string> result;
    for (const auto& [slideID, clone] : presentation_.slideClones) {
        for (const auto& [path, type] : clone.contentTypes) {
            if (isSlideMasterType(type.str())) result.insert(path.str());
        }
    }
    return result;
}

std::set<std::uint32_t> PPTXWriter::layoutIDsOfOtherMasters() const {
    const std::set<std::string> copied = copiedMasters();
    std::set<std::string> others;
    for (const PackagePart& part : presentation_.packageParts()) {
        if (part.contentType && isSlideMasterType(part.contentType->str())) others.insert(part.path.str());
    }
    for (const auto& [path, type] : output_.contentTypes()) {
        if (isSlideMasterType(type)) others.insert(path);
    }
    std::set<std::uint32_t> used;
    for (const std::string& master : others) {
        if (copied.contains(master)) continue;
        addIDs(outputPart(master)->descendants("sldLayoutId"), used);
    }
    return used;
}

}  // namespace SlidePPTX
