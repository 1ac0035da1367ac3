#pragma once
// The pieces of the master step that stand on their own: where a slide lands on another master,
// and how one part names another in a relationship.
#include <PPTXAdapter/MasterProjection.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace PresentationModel {
enum class LayoutMatch;
}

namespace PPTXAdapter {

// Where a slide on the source layout lands on the target master when nobody chose.
std::pair<LayoutProjection, PresentationModel::LayoutMatch> destination(const LayoutProjection& source,
                                                                        const MasterProjection& target);

// The relationship target that leads from the folder of part `from` to part `to`.
std::string relativeTarget(std::string_view from, std::string_view to);

}  // namespace PPTXAdapter
