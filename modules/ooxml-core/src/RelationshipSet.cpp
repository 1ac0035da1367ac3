#include <OOXMLCore/RelationshipSet.hpp>

#include <OOXMLCore/OOXMLError.hpp>

#include <Platform/XML.hpp>

#include "XMLText.hpp"

#include <strings.h>

namespace OOXMLCore {

namespace {

// Folder and name of a package path: around its last "/".
std::string_view folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string_view nameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isExternalMode(std::optional<std::string_view> targetMode) {
    return targetMode && targetMode->size() == 8 && ::strncasecmp(targetMode->data(), "External", 8) == 0;
}

// Pushes the non-empty "/"-separated pieces of path; with navigation, "." is
// skipped and ".." pops (never above the root).
void pushSegments(std::vector<std::string_view>& stack, std::string_view path, bool navigation) {
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (piece.empty() || (navigation && piece == ".")) continue;
        if (navigation && piece == "..") {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        stack.push_back(piece);
    }
}

// Through the allocation-free parse: only the kept relationships' texts are copied.
class RelationshipCollector : public Platform::XMLEventHandler {
public:
    std::vector<Relationship> relationships;

    void startElement(std::string_view name, const Platform::XMLAttributeList& attributes) override {
        if (Platform::localName(name) != "Relationship") return;
        const auto id = attributes.find("Id");
        const auto type = attributes.find("Type");
        const auto target = attributes.find("Target");
        if (!id || !type || !target) return;
        relationships.push_back({std::string(*id), std::string(*type), std::string(*target),
                                 isExternalMode(attributes.find("TargetMode"))});
    }
};

}  // namespace

RelationshipSet RelationshipSet::parse(std::span<const std::uint8_t> data, std::string sourcePartPath) {
    RelationshipCollector collector;
    try {
        Platform::parseXMLEventsQuickly(data, collector);
    } catch (const Platform::XMLParseError& error) {
        const std::string_view message = error.what();
        throw OOXMLError::malformedXML(relsPath(sourcePartPath),
                                       message.empty() ? "unknown parser error" : std::string(message));
    }
    return RelationshipSet{std::move(sourcePartPath), std::move(collector.relationships)};
}

std::string RelationshipSet::relsPath(std::string_view partPath) {
    if (partPath.empty()) return "_rels/.rels";
    const std::string_view folder = folderOf(partPath);
    const std::string name = std::string(nameOf(partPath)) + ".rels";
    return folder.empty() ? "_rels/" + name : std::string(folder) + "/_rels/" + name;
}

std::optional<std::string> RelationshipSet::partPath(std::string_view relsPath) {
    constexpr std::string_view extension = ".rels";
    if (!relsPath.ends_with(extension)) return std::nullopt;
    const std::string_view relsFolder = folderOf(relsPath);
    if (nameOf(relsFolder) != "_rels") return std::nullopt;
    const std::string_view name = nameOf(relsPath);
    const std::string_view ownerName = name.substr(0, name.size() - extension.size());
    if (ownerName.empty()) return std::string();
    const std::string_view ownerFolder = folderOf(relsFolder);
    return ownerFolder.empty() ? std::string(ownerName) : std::string(ownerFolder) + "/" + std::string(ownerName);
}

const Relationship* RelationshipSet::operator[](std::string_view id) const {
    for (const Relationship& relationship : relationships)
        if (relationship.id == id) return &relationship;
    return nullptr;
}

const Relationship* RelationshipSet::first(std::string_view typeSuffix) const {
    for (const Relationship& relationship : relationships)
        if (!relationship.isExternal && relationship.type.ends_with(typeSuffix)) return &relationship;
    return nullptr;
}

RelationshipsByID::RelationshipsByID(const RelationshipSet& set) {
    byID_.reserve(set.relationships.size());
    for (const Relationship& relationship : set.relationships) byID_.try_emplace(relationship.id, &relationship);
}

const Relationship* RelationshipsByID::operator[](std::string_view id) const {
    const auto found = byID_.find(id);
    return found != byID_.end() ? found->second : nullptr;
}

std::optional<std::string> RelationshipSet::resolveTarget(const Relationship& relationship) const {
    if (relationship.isExternal) return std::nullopt;
    std::vector<std::string_view> stack;
    const std::string_view target = relationship.target;
    if (!target.starts_with('/')) pushSegments(stack, folderOf(sourcePartPath), false);
    pushSegments(stack, target, true);
    std::string resolved;
    for (const std::string_view segment : stack) {
        if (!resolved.empty()) resolved += '/';
        resolved += segment;
    }
    return resolved;
}

}  // namespace OOXMLCore
