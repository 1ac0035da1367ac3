/*
 * Gathers the notices of one slide at a time, keeping the first of any that repeat.
 */
#include "InheritanceNotices.hpp"

namespace Orvessa::PresentationLayout {

void InheritanceNotices::startSlide(std::string slideID) {
    slideID_ = std::move(slideID);
    notices_.clear();
    // Cleared with the notices, so a later slide can report the same thing again.
    keys_.clear();
}

void InheritanceNotices::warn(std::string code, std::string message, NoticeTarget elementID) {
    // The key takes copies, leaving the strings intact for the moves below.
    if (!keys_.emplace(code, message, elementID).second) return;
    notices_.push_back(PresentationModel::LayoutNotice{.code = std::move(code),
                                                       .message = std::move(message),
                                                       .slideID = slideID_,
                                                       .elementID = std::move(elementID)});
}

}  // namespace Orvessa::PresentationLayout
