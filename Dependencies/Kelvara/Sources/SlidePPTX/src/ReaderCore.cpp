#include <SlidePPTX/ReaderCore.hpp>

#include <utility>

#include <SlideCore/NS.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Relationship parts of installed slide clones are checked here with our own
// words; the package layer checks those of the archive.
Relationship cloneRelationship(const MarkupNode& element, const std::string& part, std::string_view source,
                               const Relationships& seen) {
    const std::optional<std::string> id = element.attr("Id");
    const std::optional<std::string> type = element.attr("Type");
    const std::optional<std::string> target = element.attr("Target");
    if (element.name() != "Relationship" || element.namespaceURI() != NS::rels || !id || id->empty() ||
        seen.contains(*id) || !type || !target || target->empty()) {
        throw SlideError::invalidRelationship(part, "不正または重複したrelationship");
    }
    const std::optional<std::string> mode = element.attr("TargetMode");
    if (mode && *mode != "Internal" && *mode != "External") {
        throw SlideError::invalidRelationship(part, "不正なTargetMode");
    }
    const bool internal = mode != "External";
    const bool noPart = internal && OPCPackage::namesNoPart(*target);
    std::optional<CanonicalText> path;
    if (internal && !noPart) path = OPCPackage::resolve(*target, source);
    return Relationship{*id, OPCPackage::shortType(*type), *target, std::move(path), noPart};
}

}  // namespace

void TableReadBudget::spend(long long cells, const PackageLimits& limits) {
    if (limits.maxTableCells - used < cells) throw SlideError::limitExceeded("PPTX tableセル数");
    used += cells;
}

ReaderCore::ReaderCore(std::shared_ptr<const ReadSession> session_, ReadOptions options_)
    : session(std::move(session_)), data(session->data()), package(session->package()), options(std::move(options_)) {}

MarkupNode::Pointer ReaderCore::tree(std::string_view path) const {
    const auto extra = extraParts.find(CanonicalText(path));
    if (extra != extraParts.end()) {
        countLoaded(static_cast<std::int64_t>(extra->second.size()));
        return MarkupNode::parse(extra->second, path, options.limits);
    }
    const auto entry = package.archive().entries().find(CanonicalText(path));
    if (entry == package.archive().entries().end()) throw SlideError::missingPart(std::string(path));
    countLoaded(entry->second.expandedSize);  // before anything is inflated
    return session->tree(path, keeping);
}

bool ReaderCore::hasPart(std::string_view path) const {
    const CanonicalText name(path);
    return extraParts.contains(name) || package.archive().entries().contains(name);
}

void ReaderCore::countLoaded(std::int64_t bytes) const {
    if (bytes > options.limits.maxExpandedBytes - loadedBytes->used) {
        throw SlideError::limitExceeded("ZIPの展開後バイト数");
    }
    loadedBytes->used += bytes;
}

Relationships ReaderCore::relationships(std::string_view from) const {
    const std::string part = OPCPackage::relationshipPart(from);
    const auto extra = extraParts.find(CanonicalText(part));
    if (extra == extraParts.end()) {
        const auto entry = package.archive().entries().find(CanonicalText(part));
        if (entry != package.archive().entries().end()) countLoaded(entry->second.expandedSize);
        return package.relationships(from);
    }
    countLoaded(static_cast<std::int64_t>(extra->second.size()));
    const Node root = MarkupNode::parse(extra->second, part, options.limits);
    if (root->name() != "Relationships" || root->namespaceURI() != NS::rels) {
        throw SlideError::invalidRelationship(part, "不正なrelationship root");
    }
    Relationships result;
    for (const Node& element : root->children()) {
        Relationship relationship = cloneRelationship(*element, part, from, result);
        const CanonicalText id = relationship.id;
        result.emplace(id, std::move(relationship));
    }
    return result;
}

const Relationship* firstOfType(const Relationships& rels, std::string_view type) {
    for (const auto& [id, relationship] : rels) {
        if (relationship.type == CanonicalText(type)) return &relationship;
    }
    return nullptr;
}

std::optional<CanonicalText> firstPath(const Relationships& rels, std::string_view type) {
    const Relationship* relationship = firstOfType(rels, type);
    return relationship ? relationship->path : std::nullopt;
}

}  // namespace SlidePPTX
