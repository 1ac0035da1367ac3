/*
 * Loads package parts as XML trees and lists the relationships between them. `rels` finds the
 * relationship part of a path, gets its tree through `tree`, and turns each internal target into a
 * package path with `resolveRelationshipTarget`. Relationship parts therefore draw on the same
 * byte budget as the rest. Both results are cached by path in maps that only grow, so the
 * references handed out stay valid for the life of the object.
 */
#include "InheritanceParts.hpp"

#include <algorithm>
#include <set>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/PartPaths.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ReadSession.hpp>

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::LayoutError;
using SlideCore::SlideError;

// Applies to each part alone, even when more of the total budget is left.
constexpr std::int64_t maxPartBytes = 64 * 1024 * 1024;

const std::string transitionalTypePrefix = std::string(SlideCore::NS::r) + "/";
const std::string strictTypePrefix = std::string(SlideCore::NS::strictR) + "/";

// Empty pieces are skipped, so a text of slashes alone gives an empty list, which is why `rels`
// tests for that before taking the last segment.
std::vector<std::string> segments(std::string_view text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        if (end > start) found.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

}  // namespace

std::string resolveRelationshipTarget(std::string_view target, const std::string& from) {
    // Targets come here without their fragment: a "#" left is part of the path, which no part name holds.
    if (target.find('#') != std::string_view::npos) {
        throw SlideError::invalidRelationship(from, "継承参照のパスが不正です");
    }
    Platform::PartPaths::Resolution resolution = Platform::PartPaths::resolve(target, from);
    // `failure` is read only past this point, where the resolution is known to have failed.
    if (resolution) return std::move(resolution.path);
    switch (*resolution.failure) {
        case Platform::PartPaths::Failure::invalidCharacter:
        case Platform::PartPaths::Failure::invalidEncoding:
            throw SlideError::invalidRelationship(from, "継承参照のパスが不正です");
        case Platform::PartPaths::Failure::escapesRoot:
            throw SlideError::invalidRelationship(from, "継承参照がパッケージ外です");
        case Platform::PartPaths::Failure::empty:
            // Leaves the switch for the throw below it, which also ends the function for a value
            // that matches no case, so no path falls off the end.
            break;
    }
    throw SlideError::invalidRelationship(from, "継承参照が空です");
}

// A null session is allowed: `isAsRead` is then false and the bytes come from the presentation.
InheritanceParts::InheritanceParts(const SlideCore::Presentation& presentation, std::int64_t maxXMLBytes,
                                   std::shared_ptr<const SlidePPTX::ReadSession> session)
    : presentation_(presentation), maxXMLBytes_(maxXMLBytes), session_(std::move(session)) {}

const InheritanceXML& InheritanceParts::tree(const std::string& path, std::optional<std::string_view> expected) {
    if (const auto cached = trees_.find(path); cached != trees_.end()) return *cached->second;
    const SlideCore::SharedBytes content = bytes(path);
    const auto size = static_cast<std::int64_t>(content->size());
    // `xmlBytes_` never passes the limit, so the difference cannot go negative for a limit of zero
    // or more. With a limit of 100 and 90 used, 10 bytes still fit and 11 do not.
    if (size > maxPartBytes || maxXMLBytes_ - xmlBytes_ < size) {
        throw LayoutError::limitExceeded("継承XMLの合計サイズ");
    }
    // Counted ahead of the parse, so failed parses use up budget as well.
    xmlBytes_ += size;
    ++parseCount_;
    std::shared_ptr<const InheritanceXML> root = InheritanceXML::parse(*content, path);
    if (expected && (root->name != *expected || !SlideCore::NS::isPresentationOrDrawing(root->namespaceURI))) {
        throw SlideError::invalidXML(path, "継承パーツの種類が不正です");
    }
    return *trees_.emplace(path, std::move(root)).first->second;
}

bool InheritanceParts::isAsRead() const {
    // Tested again on every uncached read, so a slide cloned in the meantime switches later reads
    // to the presentation while trees already cached stay as they are.
    return session_ && presentation_.storage &&
           presentation_.storage->archive().isSameArchive(session_->package().archive()) &&
           presentation_.slideClones.empty();
}

SlideCore::SharedBytes InheritanceParts::bytes(const std::string& path) const {
    return isAsRead() ? session_->bytes(path) : presentation_.asset(path);
}

const std::vector<InheritanceRelationship>& InheritanceParts::rels(const std::string& path) {
    if (const auto cached = relationships_.find(path); cached != relationships_.end()) return cached->second;
    const std::string relsPath = SlideCore::OPCPackage::relationshipPart(path);
    const auto& parts = presentation_.packageParts();
    // Separates a part without relationships, whose empty list is cached, from one whose
    // relationship part cannot be read, which throws.
    const bool exists =
        std::any_of(parts.begin(), parts.end(), [&](const auto& part) { return part.path.str() == relsPath; });
    std::vector<InheritanceRelationship> found;
    if (exists) {
        const InheritanceXML& root = tree(relsPath, std::nullopt);
        if (root.name != "Relationships" || root.namespaceURI != SlideCore::NS::rels) {
            throw SlideError::invalidRelationship(path, "参照パーツの種類が不正です");
        }
        std::set<std::string> ids;
        for (const auto& entry : root.children) {
            if (entry.name != "Relationship" || entry.namespaceURI != SlideCore::NS::rels) continue;
            const std::string* id = entry.attr("Id");
            const std::string* type = entry.attr("Type");
            const std::string* target = entry.attr("Target");
            // The order matters: `insert` runs only when no attribute is missing, and its false
            // result marks a repeated id.
            if (!id || !type || !target || !ids.insert(*id).second) {
                throw SlideError::invalidRelationship(path, "継承参照のID・種類・対象が不正です");
            }
            // Other types are dropped without a notice, but their ids have already been recorded
            // and still clash with later ones.
            if (!type->starts_with(transitionalTypePrefix) && !type->starts_with(strictTypePrefix)) continue;
            InheritanceRelationship relationship{.id = *id, .type = {}, .path = std::nullopt};
            const std::string* mode = entry.attr("TargetMode");
            // A fragment points within the target part; a target that is only a
            // fragment or a folder (a word processor's footnote bookmark) names none.
            if ((!mode || *mode != "External") && !SlideCore::OPCPackage::namesNoPart(*target)) {
                // Without a "#" `find` gives npos and `substr` keeps the whole target;
                // "slide2.xml#a" is cut to "slide2.xml".
                relationship.path =
                    resolveRelationshipTarget(std::string_view(*target).substr(0, target->find('#')), path);
            }
            const auto typeSegments = segments(*type);
            relationship.type = typeSegments.empty() ? std::string() : typeSegments.back();
            found.push_back(std::move(relationship));
        }
    }
    return relationships_.emplace(path, std::move(found)).first->second;
}

}  // namespace Orvessa::PresentationLayout
