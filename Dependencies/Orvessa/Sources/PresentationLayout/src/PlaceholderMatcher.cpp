#include "PlaceholderMatcher.hpp"

namespace Orvessa::PresentationLayout {

namespace {

std::string placeholderIndex(const InheritanceXML& ph) {
    const std::string* index = ph.attr("idx");
    return index ? *index : "0";
}

std::string placeholderType(const InheritanceXML& ph) {
    const std::string* type = ph.attr("type");
    if (!type) return "obj";
    return *type == "ctrTitle" ? "title" : *type;
}

}  // namespace

const InheritanceXML* PlaceholderMatcher::inLayout(const InheritanceXML* placeholder, const InheritanceXML* layout,
                                                   const std::string& id, InheritanceNotices& notices) {
    return match(placeholder, layout, true, id, notices);
}

const InheritanceXML* PlaceholderMatcher::inMaster(const InheritanceXML* placeholder, const InheritanceXML* master,
                                                   const std::string& id, InheritanceNotices& notices) {
    return match(placeholder, master, false, id, notices);
}

const InheritanceXML* PlaceholderMatcher::match(const InheritanceXML* placeholder, const InheritanceXML* root,
                                                bool byIndex, const std::string& id, InheritanceNotices& notices) {
    if (!placeholder || !root) return nullptr;
    const PlaceholderIndex& index = indexOf(*root);
    const auto& table = byIndex ? index.byIndex : index.byType;
    const auto found = table.find(byIndex ? placeholderIndex(*placeholder) : placeholderType(*placeholder));
    if (found == table.end()) return nullptr;
    if (found->second.count > 1) {
        notices.warn("layout.placeholderAmbiguous", "プレースホルダーの継承元が複数あります。曖昧な値は継承しません。",
                     id);
        return nullptr;
    }
    return found->second.first;
}

const PlaceholderMatcher::PlaceholderIndex& PlaceholderMatcher::indexOf(const InheritanceXML& root) {
    auto index = indexes_.find(&root);
    if (index != indexes_.end()) return index->second;
    shapes_.root(root);
    // Only the shape tree's direct children are candidates, never members of groups.
    PlaceholderIndex built;
    for (const InheritanceXML* shape : root.shapes()) {
        const InheritanceXML* candidate = shape->placeholder();
        if (!candidate) continue;
        for (Candidates* entry :
             {&built.byIndex[placeholderIndex(*candidate)], &built.byType[placeholderType(*candidate)]}) {
            if (entry->count++ == 0) entry->first = shape;
        }
    }
    return indexes_.emplace(&root, std::move(built)).first->second;
}

}  // namespace Orvessa::PresentationLayout
