#pragma once
// The shapes of slide, layout and master roots under the identifiers the
// typed reader gives them, so a raw shape and its typed element can be paired
// and placeholders looked up by identifier. Each root is identified once.
#include <map>
#include <string>
#include <unordered_map>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>

namespace Orvessa::PresentationLayout {

class ShapeIndexes {
public:
    /// The raw shape of every identifier a part root holds (searching into
    /// groups), or a group holds.
    using Index = std::unordered_map<std::string, const InheritanceXML*>;

    /// Identifies the shapes of a part root, once, and indexes the root and each group in it.
    const Index& root(const InheritanceXML& root);
    /// The index of a group found in an index of `root`; empty for any other node.
    const Index& group(const InheritanceXML& node) const;
    /// The identifier the reader gave a shape of an identified root, else none.
    const std::string* identifier(const InheritanceXML* shape) const;

private:
    std::map<const InheritanceXML*, Index> roots_;
    std::map<const InheritanceXML*, Index> groups_;
    std::unordered_map<const InheritanceXML*, std::string> identifiers_;
};

}  // namespace Orvessa::PresentationLayout
