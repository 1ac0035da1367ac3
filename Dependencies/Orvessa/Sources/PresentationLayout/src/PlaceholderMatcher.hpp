#pragma once
// The placeholder of a layout or master a placeholder inherits from: a layout
// placeholder by the same index, a master placeholder by the same type, among
// the shape tree's direct children only. A key two candidates share matches
// nothing. Each root's candidates are listed once for the presentation.
#include <cstddef>
#include <map>
#include <string>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>

#include "InheritanceNotices.hpp"
#include "ShapeIndexes.hpp"

namespace Orvessa::PresentationLayout {

class PlaceholderMatcher {
public:
    /// `shapes` is held: every root matched against is identified there, so
    /// the matched shape's typed read can be found by its identifier.
    explicit PlaceholderMatcher(ShapeIndexes& shapes) : shapes_(shapes) {}

    /// The placeholder of the layout root with the ph's idx (absent is "0").
    const InheritanceXML* inLayout(const InheritanceXML* placeholder, const InheritanceXML* layout,
                                   const std::string& id, InheritanceNotices& notices);
    /// The placeholder of the master root with the ph's type (absent is "obj", "ctrTitle" is "title").
    const InheritanceXML* inMaster(const InheritanceXML* placeholder, const InheritanceXML* master,
                                   const std::string& id, InheritanceNotices& notices);

private:
    /// How many placeholders of a part root share an index or a type, and the first of them.
    struct Candidates {
        std::size_t count = 0;
        const InheritanceXML* first = nullptr;
    };
    struct PlaceholderIndex {
        std::map<std::string, Candidates> byIndex;
        std::map<std::string, Candidates> byType;
    };

    const InheritanceXML* match(const InheritanceXML* placeholder, const InheritanceXML* root, bool byIndex,
                                const std::string& id, InheritanceNotices& notices);
    const PlaceholderIndex& indexOf(const InheritanceXML& root);

    ShapeIndexes& shapes_;
    std::map<const InheritanceXML*, PlaceholderIndex> indexes_;
};

}  // namespace Orvessa::PresentationLayout
