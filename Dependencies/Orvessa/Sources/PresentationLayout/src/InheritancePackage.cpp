// Package access of the inheritance resolver: parsed part trees under a size
// budget, relationship parts, and relationship targets as package paths.
#include <algorithm>
#include <functional>
#include <set>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/NS.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/PercentEncoding.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ReadSession.hpp>
#include <SlidePPTX/ShapeIdentifiers.hpp>

#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::LayoutError;
using SlideCore::SlideError;

// Bounds a single part. The running total over parts is a separate test against
// `options.maxFileBytes` in `tree`.
constexpr std::int64_t maxPartBytes = 64 * 1024 * 1024;

// The trailing slash makes the prefix end at a whole path segment, so a type URI that merely
// starts with the same characters does not match.
const std::string transitionalTypePrefix = std::string(SlideCore::NS::r) + "/";
const std::string strictTypePrefix = std::string(SlideCore::NS::strictR) + "/";

// Splits at "/" and drops empty pieces, so leading, trailing and doubled slashes vanish:
// "/ppt//slides/" gives "ppt" and "slides". Without a further slash `find` returns npos, which
// `min` brings down to the text's length.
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

// The written cNvPr id of a shape-tree member, where the reader takes one.
const std::string* writtenID(const InheritanceXML& shape) {
    // An element of another namespace counts as having no written id, and `rootShapes` then
    // identifies it without one.
    if (shape.namespaceURI != SlideCore::NS::p && shape.namespaceURI != SlideCore::NS::strictP) return nullptr;
    const std::string_view container = SlidePPTX::nonVisualContainer(shape.name);
    const InheritanceXML* nonVisual = container.empty() ? nullptr : shape.child(container);
    const InheritanceXML* properties = nonVisual ? nonVisual->child("cNvPr") : nullptr;
    return properties ? properties->attr("id") : nullptr;
}

}  // namespace

// Walks the target's segments from the folder of `from`. With "../slideLayouts/slideLayout1.xml"
// from "ppt/slides/slide1.xml" the path starts as ppt, slides; ".." removes slides, and the result
// is "ppt/slideLayouts/slideLayout1.xml".
std::string resolveRelationshipTarget(std::string_view target, const std::string& from) {
    const std::optional<std::string> decoded = SlideCore::PercentEncoding::decoded(target);
    // The test runs on the decoded text, so an escaped character is refused like a plain one. The
    // explicit length 5 keeps the NUL in the set; without it the literal would end there.
    if (!decoded || decoded->find_first_of(std::string_view(":\\#?\0", 5)) != std::string::npos) {
        throw SlideError::invalidRelationship(from, "継承参照のパスが不正です");
    }
    std::vector<std::string> path;
    // A leading slash means the package root, so the path starts empty. Otherwise the last segment
    // of `from`, its file name, is removed to leave its folder.
    if (!decoded->starts_with("/")) {
        path = segments(from);
        if (!path.empty()) path.pop_back();
    }
    for (auto& segment : segments(*decoded)) {
        if (segment == ".") continue;
        if (segment == "..") {
            // Climbing above the root is an error and is not clamped: "../../../a.xml" from
            // "ppt/slides/slide1.xml" fails at the third "..".
            if (path.empty()) throw SlideError::invalidRelationship(from, "継承参照がパッケージ外です");
            path.pop_back();
            continue;
        }
        path.push_back(std::move(segment));
    }
    if (path.empty()) throw SlideError::invalidRelationship(from, "継承参照が空です");
    std::string joined;
    for (const auto& segment : path) joined += (joined.empty() ? "" : "/") + segment;
    return joined;
}

const InheritanceXML& InheritanceResolver::tree(const std::string& path, std::optional<std::string_view> expected) {
    // A hit returns before the size test, so a part is charged to the budget once however often it
    // is asked for.
    if (const auto cached = trees.find(path); cached != trees.end()) return *cached->second;
    const SlideCore::SharedBytes bytes = partBytes(path);
    const auto size = static_cast<std::int64_t>(bytes->size());
    // Comparing what is left with the size avoids a sum that could overflow. With a budget of 100
    // and 70 used, a part of 30 bytes passes and one of 31 fails.
    if (size > maxPartBytes || options.maxFileBytes - xmlBytes < size) {
        throw LayoutError::limitExceeded("継承XMLの合計サイズ");
    }
    // Charged before parsing, so a part that then fails to parse has still used its share.
    xmlBytes += size;
    ++parseCount;
    std::shared_ptr<const InheritanceXML> root = InheritanceXML::parse(*bytes, path);
    // Thrown before the tree is stored, so a root of the wrong kind never enters the cache.
    if (expected && (root->name != *expected || !SlideCore::NS::isPresentationOrDrawing(root->namespaceURI))) {
        throw SlideError::invalidXML(path, "継承パーツの種類が不正です");
    }
    return *trees.emplace(path, std::move(root)).first->second;
}

SlideCore::SharedBytes InheritanceResolver::partBytes(const std::string& path) const {
    // The session's bytes stand in for the presentation's only while both hold the same data and
    // no slide has been cloned; one clone sends every part through `asset`.
    const bool asRead = session && presentation.storage && presentation.storage->data() == session->data() &&
                        presentation.slideClones.empty();
    return asRead ? session->bytes(path) : presentation.asset(path);
}

const std::vector<InheritanceRelationship>& InheritanceResolver::rels(const std::string& path) {
    if (const auto cached = relationships.find(path); cached != relationships.end()) return cached->second;
    const std::string relsPath = SlideCore::OPCPackage::relationshipPart(path);
    const auto& parts = presentation.packageParts();
    // Having no relationship part is normal and gives an empty list, which is cached too. Asking
    // `tree` straight away would try to read a part that is not there.
    const bool exists =
        std::any_of(parts.begin(), parts.end(), [&](const auto& part) { return part.path.str() == relsPath; });
    std::vector<InheritanceRelationship> found;
    if (exists) {
        // No expected root is passed because `tree` would also demand a presentation or drawing
        // namespace, which a relationships root does not have. The next test checks name and
        // namespace instead.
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
            // The id is inserted only once all three attributes are known to be there, and a
            // repeated id fails. This comes before the type filter, so a bad entry of a skipped
            // type still rejects the whole part.
            if (!id || !type || !target || !ids.insert(*id).second) {
                throw SlideError::invalidRelationship(path, "継承参照のID・種類・対象が不正です");
            }
            if (!type->starts_with(transitionalTypePrefix) && !type->starts_with(strictTypePrefix)) continue;
            InheritanceRelationship relationship{.id = *id, .type = {}, .path = std::nullopt};
            const std::string* mode = entry.attr("TargetMode");
            // A fragment points within the target part; a target that is only a
            // fragment or a folder (a word processor's footnote bookmark) names none.
            if ((!mode || *mode != "External") && !SlideCore::OPCPackage::namesNoPart(*target)) {
                relationship.path =
                    resolveRelationshipTarget(std::string_view(*target).substr(0, target->find('#')), path);
            }
            // Keeping only the last segment lets callers ask for "slideLayout" whether the URI was
            // transitional or strict.
            const auto typeSegments = segments(*type);
            relationship.type = typeSegments.empty() ? std::string() : typeSegments.back();
            // External entries are kept without a path, so that `target` can tell them from a
            // missing relationship.
            found.push_back(std::move(relationship));
        }
    }
    return relationships.emplace(path, std::move(found)).first->second;
}

// No relationship of the type gives nullopt silently, an external one gives nullopt with a notice,
// and two of them throw, even if one is external.
std::optional<std::string> InheritanceResolver::target(const std::string& part, std::string_view type) {
    const InheritanceRelationship* single = nullptr;
    for (const auto& relationship : rels(part)) {
        if (relationship.type != type) continue;
        if (single) throw SlideError::invalidRelationship(part, std::string(type) + " の参照が複数あります");
        single = &relationship;
    }
    if (!single) return std::nullopt;
    if (!single->path) {
        warn("layout.inheritanceReference", "外部の " + std::string(type) + " は取得せず、継承を未解決として扱います。",
             std::nullopt);
    }
    return single->path;
}

// Indexes a whole root in one depth-first walk and caches the result by the root's address, so the
// tree must stay alive as long as the cache.
const InheritanceResolver::ShapeIndex& InheritanceResolver::rootShapes(const InheritanceXML& root) {
    if (const auto found = rootShapeIndexes.find(&root); found != rootShapeIndexes.end()) return found->second;
    ShapeIndex& rootIndex = rootShapeIndexes[&root];
    // One set serves the root and all nested groups, so identifiers are settled across the whole
    // tree and not per group.
    std::set<std::string> used;
    // The indexes of the root and of the groups around the level being identified.
    std::vector<ShapeIndex*> around{&rootIndex};
    const std::function<void(const std::vector<const InheritanceXML*>&)> identify = [&](const auto& level) {
        for (std::size_t position = 0; position < level.size(); ++position) {
            const InheritanceXML* shape = level[position];
            const std::string* written = writtenID(*shape);
            std::string id = SlidePPTX::shapeIdentifier(written ? std::optional<std::string>(*written) : std::nullopt,
                                                        position, used)
                                 .id;
            // A shape is entered in the root's index and in that of every group around it: one in
            // group B inside group A lands in three. `try_emplace` keeps the first shape if an
            // identifier recurs.
            for (ShapeIndex* index : around) index->try_emplace(id, shape);
            shapeIdentifiers.insert_or_assign(shape, std::move(id));
            if (shape->name != "grpSp") continue;
            // Added after the group itself was indexed, so a group is not in its own index. The
            // pointer stays in use while nested groups insert more entries, so the map must keep
            // references valid on insertion.
            around.push_back(&childShapeIndexes[shape]);
            identify(shape->members());
            around.pop_back();
        }
    };
    identify(root.shapes());
    return rootIndex;
}

// Filled only by the walk in `rootShapes`, which must have run for the node's root; before that,
// or for a node that is no group, the shared empty index comes back.
const InheritanceResolver::ShapeIndex& InheritanceResolver::childShapes(const InheritanceXML& node) {
    static const ShapeIndex none;
    const auto found = childShapeIndexes.find(&node);
    return found == childShapeIndexes.end() ? none : found->second;
}

const std::string* InheritanceResolver::shapeIdentifier(const InheritanceXML* shape) const {
    const auto found = shape ? shapeIdentifiers.find(shape) : shapeIdentifiers.end();
    return found == shapeIdentifiers.end() ? nullptr : &found->second;
}

// The key copies the strings, which leaves them free to be moved into the notice below. It does
// not contain the slide, so equal notices of two slides count as one unless the keys are emptied
// in between.
void InheritanceResolver::warn(std::string code, std::string message, NoticeTarget elementID) {
    if (!noticeKeys.emplace(code, message, elementID).second) return;
    notices.push_back(PresentationModel::LayoutNotice{
        .code = std::move(code), .message = std::move(message), .slideID = slideID, .elementID = std::move(elementID)});
}

}  // namespace Orvessa::PresentationLayout
