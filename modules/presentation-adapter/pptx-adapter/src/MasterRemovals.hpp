#pragma once
// The pieces of the master step that stand on their own: where a slide lands on another master,
// and how one part names another in a relationship.
#include <PPTXAdapter/MasterProjection.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace PresentationModel {
enum class LayoutMatch;
}

namespace PPTXAdapter {

class PresentationDocument;

// Where a slide on the source layout lands on the target master when nobody chose.
std::pair<LayoutProjection, PresentationModel::LayoutMatch> destination(const LayoutProjection& source,
                                                                        const MasterProjection& target);

// The first of the master's own parts (the master and its layouts, in path order) that a part
// outside them refers to: the part the master step names when it refuses to remove this master
// on its own. None when the master could go alone.
std::optional<std::string> partReferredFromOutside(const PresentationDocument& document,
                                                   const MasterProjection& master);

// The relationship target that leads from the folder of part `from` to part `to`.
std::string relativeTarget(std::string_view from, std::string_view to);

}  // namespace PPTXAdapter
